#include "puzzle/HR_Gameplay.h"

#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "puzzle/GameController.h"
#include "puzzle/MadeBoards.h"
#include "puzzle/MiniGameplayerpref.h"
#include "puzzle/PuzzleBest.h"

void HR_Gameplay::awake() {
    checksound();
}

void HR_Gameplay::checksound() {
    // A nonzero stored value means sound on; Sound() writes back 1 or 0.
    ShowSound(engine().prefs().get_float(links.sound_key) != 0);
}

void HR_Gameplay::ShowSound(bool on) {
    engine().audio().volume = on ? 1.0f : 0.0f;
    if (soundOFfbtn) soundOFfbtn->set_active(on);
    if (soundOnbtn) soundOnbtn->set_active(!on);
}

void HR_Gameplay::win() {
    if (auto* music = object().get<engine::AudioSource>()) music->set_enabled(false);
    levelWon_ = MiniGameplayerpref::_CURRENTLEVEL;
    if (PauseButton) PauseButton->set_active(false);
    ShowResultMoves();
    if (MadeBoards::playing) {
        // A made board counts in its own record; the catalogue's progress stays as it is.
        MadeBoards::RecordWin();
        invoke(&HR_Gameplay::LevelCompletepanel, 3.0);
        return;
    }

    using P = MiniGameplayerpref;
    if (P::_TOTALLEVElS < P::_LEVELS) {
        P::_CURRENTLEVEL = 29;
        P::_LEVELS = P::_CURRENTLEVEL;
    } else {
        if (P::_LEVELS > P::_CURRENTLEVEL) {
            P::_CURRENTLEVEL = P::_CURRENTLEVEL + 1;
        } else {
            P::_CURRENTLEVEL = P::_CURRENTLEVEL + 1;
            P::_LEVELS = P::_CURRENTLEVEL;
        }
        if (P::_CURRENTLEVEL >= P::_TOTALLEVElS) {
            P::_CURRENTLEVEL = 29;
            P::_LEVELS = P::_CURRENTLEVEL;
        }
    }
    invoke(&HR_Gameplay::LevelCompletepanel, 3.0);
}

// The count is taken at the tap: the car's drive-out is not a move. The player's own best is
// written only when this win beats it.
void HR_Gameplay::ShowResultMoves() {
    const std::int32_t level = GameController::currLevel;
    const std::int32_t moves = GameController::PlayerMoves();
    const std::int32_t fewest = GameController::FewestMovesHere();
    if (!MadeBoards::playing) PuzzleBest::Record(level, moves);
    if (ResultMoves) ResultMoves->text = PuzzleBest::MovesLabel(moves);
    if (ResultBest) ResultBest->text = PuzzleBest::BestLabel(fewest);
    if (BestMark) BestMark->set_active(moves <= fewest);
}

void HR_Gameplay::LevelCompletepanel() {
    // win() has already advanced the entry: a win on level 2 makes it 3, which divides by 3 and
    // asks for the ad.
    if (MiniGameplayerpref::_CURRENTLEVEL % 3 == 0) engine().ads().show_interstitial();
    engine().clock().time_scale = 0;
    if (Level_Complete_panel) Level_Complete_panel->set_active(true);
}

void HR_Gameplay::LeavePause() {
    engine().audio().paused = false;
    engine().clock().time_scale = 1;
}

void HR_Gameplay::LeaveScene() {
    cancel_invokes();
    LeavePause();
}

void HR_Gameplay::next_level() {
    LeaveScene();
    if (const auto& made = MadeBoards::playing) {
        // The next endless board of the band is made in the level select; after the daily
        // board the level select is where the player chooses again.
        if (made->choice.kind == MadeBoards::Kind::Endless)
            MadeBoards::next = MadeBoards::NextEndless(made->choice.band);
        MadeBoards::playing.reset();
        engine().load_scene_background(links.level_select_scene);
        return;
    }
    engine().load_scene_background(links.play_scene);
}

// Plays the level just won again. (Stepping the stored level back by one would, after the last
// level, give the one before it, since the progress stays on the last level.)
void HR_Gameplay::restartonwin() {
    cancel_invokes();
    engine().audio().paused = false;
    MiniGameplayerpref::_CURRENTLEVEL =
        levelWon_ ? *levelWon_ : MiniGameplayerpref::_CURRENTLEVEL - 1;
    engine().clock().time_scale = 1;
    engine().load_scene_background(links.play_scene);
}

void HR_Gameplay::Restart() {
    LeaveScene();
    engine().load_scene_background(links.play_scene);
}

void HR_Gameplay::back() {
    LeaveScene();
    engine().load_scene_background(links.level_select_scene);
}

void HR_Gameplay::home() {
    LeaveScene();
    if (loadingscreen) loadingscreen->set_active(true);
    // Must come after LeaveScene(), whose cancel_invokes() would drop this call too.
    invoke(&HR_Gameplay::mainmenuscenechange, 2.0);
}

void HR_Gameplay::mainmenuscenechange() {
    engine().screen().set_orientation(engine::Orientation::LandscapeLeft);
    engine().load_scene_background(links.main_menu_scene);
}

void HR_Gameplay::pasuepanel() {
    engine().clock().time_scale = 0;
    engine().audio().paused = true;
}

void HR_Gameplay::Resume() {
    LeavePause();
}

void HR_Gameplay::Sound() {
    const bool was_off = engine().prefs().get_float(links.sound_key) == 0;
    engine().prefs().set_float(links.sound_key, was_off ? 1.0f : 0.0f);
    ShowSound(was_off);
}

void HR_Gameplay::watchvideo() {
    // A nonzero entry gives the hint straight away, without a video.
    if (engine().prefs().get_int(links.ads_key) != 0) {
        if (GameController* gc = GameController::Instance.get()) gc->hint();
        return;
    }
    engine().ads().show_rewarded_video(kHintReward);
}

void HR_Gameplay::intersshow() {}
