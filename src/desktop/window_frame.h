#pragma once

#include "platform/core/math.h"

namespace desktop {

// The smallest window the player can size: the landscape screens keep at least 0.625 of their
// reference size (their smallest texts, 16 units, at 10 px and most at 12 px or more), and a
// portrait scene's frame at least 0.47 (its texts, 26 units and up, at 12 px or more).
inline constexpr int kMinWindowWidth = 800;
inline constexpr int kMinWindowHeight = 600;

// Where a scene is drawn inside a window of `width` x `height` pixels: a landscape scene fills
// the window; a portrait scene gets the largest centred frame of the portrait reference's shape
// (9:16), and the window's sides around it show the scene's background.
engine::Rect scene_frame(int width, int height, bool portrait);

}  // namespace desktop
