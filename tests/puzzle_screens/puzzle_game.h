#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/runner.h"
#include "app/script.h"
#include "content/scene_table.h"
#include "platform/core/engine.h"
#include "puzzle/BlockMovement.h"
#include "puzzle/GameController.h"
#include "puzzle/HR_Gameplay.h"
#include "puzzle/board_text.h"
#include "puzzle/puzzle.h"
#include "support/test_engine.h"

// The game on an in-memory store, started at the puzzle's level select as the menu's puzzle
// button would, and driven by the headless runner's commands: what a player does goes through
// the pointer and the buttons, what a test checks is read from the game.
class PuzzleGame {
  public:
    explicit PuzzleGame(engine::AdsMode ads = engine::AdsMode::Auto)
        : e_(4096, ads), runner_(*e_, {}, out_, err_) {
        content::install(*e_);
    }

    engine::Engine& engine() { return *e_; }
    engine::PreferenceStore& prefs() { return e_->prefs(); }

    // Scene 3, after its first frame.
    void open_level_select() {
        e_->start(3);
        frames(1);
    }
    // The level select, then the play scene on `level` (unlocking up to it), after its first
    // frame. Returns false (with a test failure) when the level could not be chosen.
    bool play_level(int level) {
        if (prefs().get_int("mini_levels") < level) prefs().set_int("mini_levels", level);
        open_level_select();
        return run("click select_Level " + std::to_string(level) +
                   "\nuntil scene 4 timeout 1\nframes 1");
    }

    // Runs script lines as the headless runner does; a failing line fails the test.
    bool run(const std::string& script) {
        err_.str("");
        int status = runner_.run(automation::split_script(script));
        if (status != 0) ADD_FAILURE() << "script failed (" << status << "):\n" << err_.str();
        return status == 0;
    }
    // Like run, for lines that are meant to fail: true when the script failed.
    bool fails(const std::string& script) {
        err_.str("");
        return runner_.run(automation::split_script(script)) != 0;
    }
    std::string printed() {
        std::string s = out_.str();
        out_.str("");
        return s;
    }

    // Solves the board as it stands, slides the blocks by finger, taps the car and waits for the
    // level-complete panel.
    // The solution's moves as `slide` commands, up to the board whose exit row is clear (the
    // last move, driving out, is the tap on the car).
    static std::string slides_clearing_the_exit(const BoardSolution& solution) {
        std::string script;
        for (std::size_t k = 1; k + 1 < solution.Moves.size(); ++k) {
            const Board& next = solution.Moves[k];
            const Block& b = next.Blocks()[static_cast<std::size_t>(next.HighlightIndex())];
            script += "slide " + std::to_string(next.HighlightIndex()) + " " +
                      std::to_string(b.IsHorizontal() ? b.Column() : b.Row()) + "\n";
        }
        return script;
    }

    bool win_level() {
        auto solution = Puzzle::FindSolutionBFS(GameController::GameBoard);
        if (!solution) {
            ADD_FAILURE() << "the board has no solution";
            return false;
        }
        return run(slides_clearing_the_exit(*solution) +
                   "frames 2\ntapon Player\nwait 3.05\nexpect active Level_Complete_panel");
    }

    void frames(int n) { runner_.run_frames(n); }
    void seconds(double s) { runner_.run_frames(runner_.frames_for(s)); }

    int scene() { return e_->has_scene() ? e_->scene().index() : -1; }
    engine::SceneObject* find(const std::string& name) {
        return e_->scene().find_including_inactive(name);
    }
    bool active(const std::string& name) {
        auto* o = find(name);
        return o && o->active_in_hierarchy();
    }
    GameController& controller() { return *GameController::Instance; }
    HR_Gameplay& gameplay() { return *find("HR_Gameplay")->get<HR_Gameplay>(); }
    BlockMovement& block(int i) {
        return *GameController::gameObjs.at(static_cast<std::size_t>(i))->get<BlockMovement>();
    }
    std::string board() { return ToGridString(GameController::GameBoard); }
    const std::vector<std::string>& ad_requests() {
        return dynamic_cast<engine::RecordingAdvertising&>(e_->ads()).requests();
    }
    bool asked_for(const std::string& ad) {
        for (const auto& r : ad_requests())
            if (r == ad) return true;
        return false;
    }

  private:
    testing_support::TestEngine e_;
    std::ostringstream out_, err_;
    automation::Runner runner_;
};
