#pragma once

#include <string>

// What the puzzle screens need to know of the rest of the game, handed in by the content
// builder: the scenes they load and the store keys of the settings they share with the menu.
// Unset, a scene change says in the log that the scene does not exist, and the keys read as
// missing.
struct PuzzleLinks {
    int main_menu_scene = -1;
    int level_select_scene = -1;
    int play_scene = -1;
    std::string sound_key;  // float: 0 off, 1 on
    std::string ads_key;    // int: non-zero once ads are removed
};
