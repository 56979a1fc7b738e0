#pragma once

// What the shell (the start-up scene and the menus) leaves for the gameplay scene to read: the
// process-wide flags, with the store's keys and the scenes' indices. Missions read the shell's
// state through this header alone, never through the menu's own (MainMeny.h, preload.h).
#include "shell/pref_keys.h"
#include "shell/scene_index.h"

namespace shell_state {

// Driving mode: parking when `Parking`, career when `career`, free drive when neither. The menu
// sets at most one and clears both at every start (MainMeny::career and MainMeny::Parking are
// these).
inline bool career = false;
inline bool Parking = false;

// The device has less than 2048 MB of memory; set once at start-up (preload::lowdevice).
inline bool lowdevice = false;

}  // namespace shell_state
