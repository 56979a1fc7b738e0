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
    ShowMadeBoards();
    if (MadeBoards::next) {  // Next after an endless win
        const MadeBoards::Choice choice = *MadeBoards::next;
        MadeBoards::next.reset();
        Play(choice);
    }
}

void LevelSelection::ShowMadeBoards() {
    const std::int64_t today = engine().device().today();
    if (DailyText) {
        const std::int32_t streak = MadeBoards::DailyStreak(today);
        DailyText->text = std::string("Daily ") + MadeBoards::DateText(today).substr(5) +
                          (MadeBoards::DailySolved(today) ? "  \u2714 solved" : "  new") +
                          (streak > 0 ? "  \u2022  streak " + std::to_string(streak) : "");
    }
    for (std::size_t i = 0; i < EndlessTexts.size() && i < Bands().size(); ++i) {
        if (!EndlessTexts[i]) continue;
        std::string name(Bands()[i].name);
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        EndlessTexts[i]->text =
            name + "\nNo. " + std::to_string(MadeBoards::EndlessSolved(Bands()[i].band) + 1);
    }
}

void LevelSelection::select_Daily() {
    Play(MadeBoards::Daily(engine().device().today()));
}

void LevelSelection::select_Endless(std::int32_t band) {
    if (band < 0 || static_cast<std::size_t>(band) >= Bands().size()) return;
    Play(MadeBoards::NextEndless(Bands()[static_cast<std::size_t>(band)].band));
}

// A board made before opens at once; a new one is made on a thread of its own while the
// loading screen says so, and the play scene opens when it is ready.
void LevelSelection::Play(const MadeBoards::Choice& choice) {
    if (making_) return;
    if (auto stored = MadeBoards::Stored(choice)) {
        MadeBoards::playing = std::move(stored);
        engine().load_scene_background(links.play_scene);
        return;
    }
    cancel_invokes();  // the opening cover stays up until the board is ready
    ShowMaking(true);
    making_ = std::make_unique<BoardMakerJob>(choice);
}

// A hard board can take long to make; the player may stop waiting and choose another. The job
// dropped asks its search to stop, and nothing of it is kept.
void LevelSelection::cancel_making() {
    if (!making_) return;
    making_.reset();
    ShowMaking(false);
}

void LevelSelection::ShowMaking(bool shown) {
    if (loadingscreen) loadingscreen->set_active(shown);
    if (MakingText) MakingText->object().set_active(shown);
    if (CancelMaking) CancelMaking->set_active(shown);
}

void LevelSelection::update() {
    if (!making_ || !making_->ready()) return;
    MadeBoards::Playing made = making_->result();
    making_.reset();
    if (made.board.Blocks().empty()) {  // no board came of it: the level select stays open
        ShowMaking(false);
        return;
    }
    // The board is there and the play scene on its way: nothing is left to give up.
    if (CancelMaking) CancelMaking->set_active(false);
    MadeBoards::Store(made);
    MadeBoards::playing = std::move(made);
    engine().load_scene_background(links.play_scene);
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
        if (auto* own = button->find_child("own")) {
            const std::optional<std::int32_t> best = PuzzleBest::Own(static_cast<std::int32_t>(i));
            own->set_active(unlocked && best.has_value());
            if (best)
                if (auto* text = own->get<engine::Text>())
                    text->text = PuzzleBest::ButtonLabel(*best);
        }
    }
    MarkSelected();
}

void LevelSelection::MarkSelected() {
    const std::int32_t current = MiniGameplayerpref::_CURRENTLEVEL;
    // An index without a button, as when the list is shorter than the progress, marks nothing.
    if (current < 0 || static_cast<std::size_t>(current) >= Levels.size()) return;
    if (engine::SceneObject* button = Levels[static_cast<std::size_t>(current)].get())
        if (auto* image = button->get<engine::Image>()) image->picture = selected_image;
}

void LevelSelection::select_Level(std::int32_t level) {
    MadeBoards::playing.reset();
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
