#pragma once

// The five scenes, by the index they are loaded with.
namespace scene_index {
constexpr int StartUp = 0;
constexpr int MainMenu = 1;
constexpr int Gameplay = 2;
constexpr int PuzzleLevelSelect = 3;
constexpr int PuzzlePlay = 4;
}  // namespace scene_index
