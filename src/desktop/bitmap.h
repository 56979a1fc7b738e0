#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

// An RGB picture of the window, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 3 bytes a pixel

    Rgb at(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                        3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// Writes the bitmap as a PNG file (8-bit RGB). False with a message when it cannot be written.
bool write_png(const Bitmap& bitmap, const std::filesystem::path& file, std::string& error);

}  // namespace desktop
