/*
 * Maps points between the UI's reference canvas and the screen's pixels. One scale serves both
 * axes, and the canvas is centred, so spare room is split evenly between two opposite sides.
 */
#include "platform/core/screen.h"

#include <algorithm>

namespace engine {

std::string to_string(Orientation o) {
    switch (o) {
        case Orientation::Launch:
            return "launch";
        case Orientation::LandscapeLeft:
            return "landscape-left";
        case Orientation::LandscapeRight:
            return "landscape-right";
        case Orientation::Portrait:
            return "portrait";
    }
    return "launch";
}

void Screen::set_orientation(Orientation o) {
    // Stored first because reference_canvas() picks its shape from it.
    orientation = o;
    if (follows_orientation) {
        Vec2 c = reference_canvas();
        width = static_cast<int>(c.x);
        height = static_cast<int>(c.y);
    }
}

float Screen::canvas_scale() const {
    Vec2 c = reference_canvas();
    // The smaller ratio makes the whole canvas fit: 1280x720 on 1920x1200 gives 1.5 and 1.67, so
    // 1.5 is used.
    return std::min(static_cast<float>(width) / c.x, static_cast<float>(height) / c.y);
}

Vec2 Screen::canvas_to_screen(Vec2 p) const {
    Vec2 c = reference_canvas();
    float s = canvas_scale();
    // In that example the offset is (0, 60), as 1200 - 1080 leaves 120 spare rows.
    Vec2 offset{(static_cast<float>(width) - c.x * s) / 2,
                (static_cast<float>(height) - c.y * s) / 2};
    return {p.x * s + offset.x, p.y * s + offset.y};
}

Rect Screen::visible_canvas() const {
    Vec2 c = reference_canvas();
    float s = canvas_scale();
    // 1920x1200 at scale 1.5 shows 1280x800 units, so the rectangle starts at y = -40.
    float w = static_cast<float>(width) / s, h = static_cast<float>(height) / s;
    return {(c.x - w) / 2, (c.y - h) / 2, w, h};
}

Vec2 Screen::screen_to_canvas(Vec2 p) const {
    Vec2 c = reference_canvas();
    float s = canvas_scale();
    Vec2 offset{(static_cast<float>(width) - c.x * s) / 2,
                (static_cast<float>(height) - c.y * s) / 2};
    return {(p.x - offset.x) / s, (p.y - offset.y) / s};
}

}  // namespace engine
