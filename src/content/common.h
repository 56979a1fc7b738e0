#pragma once

#include <string>

#include "platform/core/scene.h"
#include "platform/render/camera.h"

// Pieces that several scenes share.
namespace content {

// The scene's main camera (tagged "MainCamera"), orthographic, looking along +z from z = -10.
engine::Camera& add_main_camera(engine::Scene& s, float orthographic_size = 5);

// Keeps the main camera fitted to the screen's shape (`setscreensize`): the area of w x h world
// units around the origin, laid out for the reference screen, is always seen whole. Its `rink`
// is an invisible picture of that area named "PlayArea".
void fit_camera_to_screen(engine::Scene& s, float w_units, float h_units);

// The full-screen fade overlay (`fadeinout`), drawn above everything else of the scene: a cover
// with the game's title ("CoverTitle"), a loading mark ("CoverLoading") and a tip ("CoverTip"),
// all fading together. Its `Image_object` is named "FadeImage"; `start_alpha` is how much it
// covers before its fade.
engine::SceneObject& fade_overlay(engine::Scene& s, float start_alpha = 1,
                                  const std::string& tip = "");

// The spinning loading icon (`Loadingrotate`) inside a UI parent.
engine::SceneObject& loading_spinner(engine::SceneObject& parent, const char* name = "LoadingIcon");

}  // namespace content
