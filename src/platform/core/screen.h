#pragma once

#include <string>

#include "platform/core/math.h"

namespace engine {

enum class Orientation { Launch, LandscapeLeft, LandscapeRight, Portrait };

std::string to_string(Orientation o);  // "launch", "landscape-left", ...

// The screen the game draws on. Headless, its size is the reference canvas of its orientation;
// the desktop front-end sets the window's size.
struct Screen {
    int width = 1280;
    int height = 720;
    Orientation orientation = Orientation::Launch;
    bool follows_orientation = true;  // headless: size follows the orientation

    void set_orientation(Orientation o);
    bool portrait() const { return orientation == Orientation::Portrait; }
    // The UI's reference canvas: 1280x720 landscape, 720x1280 portrait.
    Vec2 reference_canvas() const { return portrait() ? Vec2{720, 1280} : Vec2{1280, 720}; }
    // Canvas units to screen pixels (the canvas is scaled to fit the screen's width and height
    // evenly, as its reference aspect matches the orientation).
    float canvas_scale() const;
    Vec2 canvas_to_screen(Vec2 canvas_point) const;
    // The part of the canvas the screen shows: the reference canvas, widened (or heightened) to
    // the screen's shape around its centre, so backgrounds and edge-anchored elements reach the
    // screen's edges whatever its aspect. Equal to the reference canvas at the reference aspect.
    Rect visible_canvas() const;
    Vec2 screen_to_canvas(Vec2 screen_point) const;
};

}  // namespace engine
