#include "puzzle/LevelSelection.h"

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "puzzle/MiniGameplayerpref.h"
#include "puzzle/PuzzleBest.h"

void LevelSelection::start() {
    engine().screen().set_orientation(engine::Orientation::Portrait);
    invoke(&LevelSelection::offloading, 5.0);
    using P = MiniGameplayerpref;
    if (P::_LEVELS >= P::_TOTALLEVElS) {
        P::_LEVELS = P::_TOTALLEVElS;
        P::_CURRENTLEVEL = P::_LEVELS;
    }
    P::_CURRENTLEVEL = P::_LEVELS;
    Set_levels();
}

void LevelSelection::Set_levels() {
    const std::int32_t open = MiniGameplayerpref::_LEVELS;
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        engine::SceneObject* button = Levels[i].get();
        if (!button) continue;
        const bool unlocked = static_cast<std::int32_t>(i) <= open;
        if (auto* face = button->child(1)) face->set_active(!unlocked);
        if (auto* face = button->child(0)) face->set_active(unlocked);
        if (auto* b = button->get<engine::Button>()) b->clickable = unlocked;
        if (auto* mark = button->find_child("best"))
            mark->set_active(unlocked && PuzzleBest::SolvedInFewest(static_cast<std::int32_t>(i)));
    }
    MarkSelected();
}

void LevelSelection::MarkSelected() {
    const std::int32_t current = MiniGameplayerpref::_CURRENTLEVEL;
    if (current < 0 || static_cast<std::size_t>(current) >= Levels.size()) return;
    if (engine::SceneObject* button = Levels[static_cast<std::size_t>(current)].get())
        if (auto* image = button->get<engine::Image>()) image->picture = selected_image;
}

void LevelSelection::select_Level(std::int32_t level) {
    if (MiniGameplayerpref::_LEVELS >= level) MiniGameplayerpref::_CURRENTLEVEL = level;
    MarkSelected();
    engine().load_scene_background(links.play_scene);
}

void LevelSelection::offloading() {
    if (loadingscreen) loadingscreen->set_active(false);
}

void LevelSelection::mainmenu() {
    if (loadingscreen) loadingscreen->set_active(true);
    invoke(&LevelSelection::mainmenuscenechange, 2.0);
}

void LevelSelection::mainmenuscenechange() {
    engine().screen().set_orientation(engine::Orientation::LandscapeLeft);
    engine().load_scene_background(links.main_menu_scene);
}
