#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// A picture with transparency, 4 bytes (r, g, b, a; straight alpha) a pixel, rows from the top.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::array<std::uint8_t, 4> at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

// A steering wheel as the driver sees it, upright: a dark rim with a lighter inner edge, three
// spokes (left, right and down) meeting at a hub with a horn cap, and a yellow mark on the top of
// the rim, so how far it is turned reads at a glance. `size` pixels square, transparent outside
// the rim, with smooth edges at any size it is drawn.
RgbaPicture steering_wheel_picture(int size);

// The HUD controls the window draws as pictures of its own rather than as a plain box, by the
// name of the scene's picture ("steering wheel"); an empty picture for any other name.
// An arrow pointing up, white (the image's colour tints it), on a clear ground.
RgbaPicture direction_arrow_picture(int size);
RgbaPicture hud_picture(const std::string& picture_name);

}  // namespace desktop
