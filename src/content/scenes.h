#pragma once

#include "platform/core/scene.h"

// One builder per scene; the scene table lists them by index.
namespace content {

void build_startup_scene(engine::Scene& s);
void build_menu_scene(engine::Scene& s);
void build_gameplay_scene(engine::Scene& s);
void build_puzzle_select_scene(engine::Scene& s);
void build_puzzle_play_scene(engine::Scene& s);

}  // namespace content
