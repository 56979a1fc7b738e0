// Every text the game can show, laid out in the window's font at the reference canvas and at the
// smallest window a player can size: every panel of every scene as it shows when shown, every
// level's mission statement, every notice and outcome message, every bus's note in the garage,
// and the screens a player meets in a mission (the intro under the fading cover, driving, the
// result panels), where texts of different panels stand together. A text must keep its ink
// inside its box and its panel, and no two texts may be drawn over each other.
#include "desktop/text_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bus_fleet.h"
#include "content/gameplay/first_run_guide.h"
#include "content/gameplay/mission_stars_watch.h"
#include "content/gameplay/result_words.h"
#include "content/menu_feedback.h"
#include "content/scene_table.h"
#include "desktop/house_ads.h"
#include "desktop/scene_drawer.h"
#include "desktop/window_frame.h"
#include "missions/GameManager.h"
#include "missions/mission_stars.h"
#include "missions/nextCheckpoint.h"
#include "missions/notices.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"

namespace {

struct WindowSize {
    const char* name;
    int width, height;
};
// The reference canvas, and the smallest window (a portrait scene gets its frame inside it).
constexpr WindowSize kSizes[] = {
    {"reference", 1280, 720},
    {"smallest window", desktop::kMinWindowWidth, desktop::kMinWindowHeight}};

class TextFitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fonts_.open() || !light_fonts_.open()) GTEST_SKIP() << "no DejaVu font installed";
    }

    void start(int scene, bool career = false, bool parking = false, int level = 0) {
        game_ = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        content::install(*game_);
        game_->prefs().set_int(parking ? "PLevel" : "Level", level);
        MainMeny::career = career;
        MainMeny::Parking = parking;
        game_->screen().follows_orientation = false;
        game_->start(scene);
        game_->frame(1.0 / 60);
        where_ = "scene " + std::to_string(scene) +
                 (scene == scene_index::Gameplay ? (parking  ? " parking " + std::to_string(level)
                                                    : career ? " career " + std::to_string(level)
                                                             : " free mode")
                                                 : "");
    }
    GameManager& gm() { return *GameManager::Instance; }
    void seconds(double s) {
        for (int f = static_cast<int>(s * 60 + 0.5); f > 0; --f) game_->frame(1.0 / 60);
    }

    // Sizes the screen as the window would give it to the running scene.
    void size_screen(const WindowSize& size) {
        engine::Screen& screen = game_->screen();
        const engine::Rect frame = desktop::scene_frame(size.width, size.height, screen.portrait());
        screen.width = static_cast<int>(frame.w);
        screen.height = static_cast<int>(frame.h);
    }

    // Runs `check` on a fresh layout at each window size and reports what it finds.
    void at_each_size(const std::string& what,
                      const std::function<void(text_fit::Screen&)>& lay_out) {
        for (const WindowSize& size : kSizes)
            for (text_fit::Fonts* fonts : {&fonts_, &light_fonts_}) {
                size_screen(size);
                text_fit::Screen screen(*fonts, game_->screen());
                lay_out(screen);
                checked_ += screen.texts();
                for (const std::string& fault : screen.faults())
                    ADD_FAILURE() << where_ << ", " << what << ", " << size.name
                                  << (fonts->light_hinting() ? ", light hinting" : "") << ": "
                                  << fault;
            }
    }

    // Every canvas of the running scene, each as it shows when it is shown.
    void every_canvas() {
        for (engine::Canvas* c : game_->scene().all<engine::Canvas>()) canvas(c->object());
    }
    void canvas(const engine::SceneObject& root, const engine::SceneObject* shown = nullptr) {
        at_each_size(root.name, [&](text_fit::Screen& s) { text_fit::add_canvas(s, root, shown); });
    }
    // The canvas a UI object stands on.
    const engine::SceneObject& canvas_of(const engine::SceneObject& o) {
        const engine::SceneObject* c = &o;
        while (!c->get<engine::Canvas>() && c->parent()) c = c->parent();
        return *c;
    }
    // A text set to each of `texts` in turn, its canvas checked with each.
    void each_text(engine::Text& sink, const std::vector<std::string>& texts) {
        const std::string kept = sink.text;
        for (const std::string& t : texts) {
            sink.text = t;
            canvas(canvas_of(sink.object()), &sink.object());
        }
        sink.text = kept;
    }
    // The screen as it is now, every shown panel together.
    void shown(const std::string& moment) {
        at_each_size(moment, [&](text_fit::Screen& s) { text_fit::add_shown(s, game_->scene()); });
    }
    // The screen as it is now with what the window draws over it (the bottom banner and its
    // notices), checked for what stands too close to those and for texts drawn across a picture.
    void shown_with_overlays(const std::string& moment, bool notice = false, bool banner = true) {
        for (const WindowSize& size : kSizes) {
            size_screen(size);
            text_fit::Screen screen(fonts_, game_->screen());
            text_fit::add_shown(screen, game_->scene());
            const engine::Rect visible = game_->screen().visible_canvas();
            if (banner) screen.add_overlay("banner", desktop::HouseAds::layout(visible).banner, 6);
            if (notice) screen.add_overlay("notice", desktop::notice_box(visible), 0);
            for (const std::string& fault : screen.clearance_faults())
                ADD_FAILURE() << where_ << ", " << moment << ", " << size.name << ": " << fault;
        }
    }

    static engine::Text& text_under(engine::SceneObject& o, const std::string& name) {
        std::vector<engine::Text*> found;
        o.collect_in_children(found);
        for (engine::Text* t : found)
            if (t->object().name == name) return *t;
        ADD_FAILURE() << "no text " << name << " under " << o.name;
        return *found.front();
    }

    text_fit::Fonts fonts_, light_fonts_{true};
    std::unique_ptr<engine::Engine> game_;
    std::string where_;
    std::size_t checked_ = 0;
};

TEST_F(TextFitTest, EveryPanelOfTheMenusAndThePuzzleFits) {
    for (int scene : {scene_index::StartUp, scene_index::MainMenu, scene_index::PuzzleLevelSelect,
                      scene_index::PuzzlePlay}) {
        start(scene);
        every_canvas();
    }
    EXPECT_GT(checked_, 100u);
}

TEST_F(TextFitTest, TheStarsOfEveryLevelButtonFit) {
    start(scene_index::MainMenu);
    for (const char* list : {"LevelPanel", "ParkingLevelPanel"}) {
        engine::SceneObject* panel = game_->scene().find_including_inactive(list);
        ASSERT_NE(panel, nullptr) << list;
        panel->set_active(true);
        for (engine::SceneObject* button : panel->children()) {
            engine::SceneObject* stars = button->find_child("Stars");
            engine::SceneObject* lock = button->find_child("lock");
            if (!stars || !lock) continue;
            // Won: the lock is off and the number stands higher to make room.
            lock->set_active(false);
            stars->set_active(true);
            button->find_child("Text")->get<engine::UiRect>()->offset.y = -12;
            each_text(*stars->get<engine::Text>(), {mission_stars::glyphs(3)});
        }
        panel->set_active(false);
    }
}

TEST_F(TextFitTest, TheGarageNoteOfEveryBusFits) {
    start(scene_index::MainMenu);
    auto* feedback = game_->scene().all<content::GarageFeedback>().front();
    ASSERT_TRUE(feedback && feedback->bought);
    engine::SceneObject* words = feedback->bought->find_child("Text");
    ASSERT_NE(words, nullptr);
    std::vector<std::string> notes;
    for (const std::string& name : feedback->bus_names) notes.push_back(name + " IS YOURS");
    notes.push_back("THE BUS IS YOURS");
    each_text(*words->get<engine::Text>(), notes);
}

TEST_F(TextFitTest, EveryLevelsPanelsAndMissionStatementFit) {
    for (int level = 0; level <= GameManager::kLastCareerLevel; ++level) {
        start(scene_index::Gameplay, true, false, level);
        every_canvas();
    }
    for (int level = 0; level <= GameManager::kLastParkingLevel; ++level) {
        start(scene_index::Gameplay, false, true, level);
        every_canvas();
    }
    start(scene_index::Gameplay);
    every_canvas();
}

TEST_F(TextFitTest, EveryNoticeAndOutcomeMessageFitsItsPanel) {
    for (bool parking : {false, true}) {
        start(scene_index::Gameplay, !parking, parking);
        GameManager& g = gm();
        // The notices of the rules and those of every level's checkpoints, each with the title
        // of every kind of knock and without.
        std::vector<std::string> notices(notices::kAll.begin(), notices::kAll.end());
        for (nextCheckpoint* c : game_->scene().all<nextCheckpoint>())
            if (!c->notification.empty()) notices.push_back(c->notification);
        for (const std::string& n : notices)
            for (NoticeAbout about : {NoticeAbout::None, NoticeAbout::Building,
                                      NoticeAbout::Mailbox, NoticeAbout::Vehicle}) {
                g.ShowNotificationPanel(n, about);
                game_->frame(1.0 / 60);
                canvas(*g.notificationPanel, g.notificationPanel.get());
            }
        const std::vector<std::string> failures = {
            "Time is over", "Drive Carefully!\n You hit many times", "You ran over land mine"};
        each_text(*g.prefailtext, failures);
        engine::Text& reason = text_under(*g.levelFailPanel, "FailReason");
        std::vector<std::string> reasons;
        for (const std::string& f : failures)
            for (bool fire : {false, true})
                reasons.push_back(content::gameplay::failure_reason(f, fire, g.totalhit));
        each_text(reason, reasons);
        each_text(*g.precompletetext,
                  {" You Parked your Bus successfully ", "Congrats !! You have achieved the target",
                   "Level completed"});
        engine::Text& summary = text_under(*g.levelWinPanel, "MissionSummary");
        each_text(summary, {content::gameplay::mission_summary(599, 99, 9990)});
        each_text(text_under(*g.levelWinPanel, "Stars"),
                  {mission_stars::glyphs(1), mission_stars::glyphs(2), mission_stars::glyphs(3)});
        // Every reason a star can be missed for, all at once, at their longest.
        mission_stars::Run worst;
        worst.seconds_taken = 599;
        worst.time_limit = 420;
        worst.hits = 99;
        worst.carried_children = worst.hard_ride = true;
        worst.red_lights_run = 9;
        const mission_stars::Result all = mission_stars::rate(worst);
        std::vector<std::string> missed = {content::gameplay::missed_lines(all, worst),
                                           content::gameplay::missed_lines({3, {}}, worst)};
        for (mission_stars::Miss m : all.missed) missed.push_back(mission_stars::reason(m, worst));
        each_text(text_under(*g.levelWinPanel, "StarsMissed"), missed);
        std::vector<std::string> hints;
        for (const auto& h : content::gameplay::FirstRunGuide::hints()) {
            hints.emplace_back(h.words);
            hints.push_back(content::gameplay::FirstRunGuide::words_for(h, engine::InputKind::Pad));
        }
        engine::SceneObject* guide = game_->scene().find("FirstRunGuide");
        ASSERT_NE(guide, nullptr);
        each_text(text_under(*guide, "GuideText"), hints);
        each_text(*g.levelnotext, {"Level  20", "Level  15", "Free Mode"});
        each_text(*g.hitChanceText, {"7 / 8"});
        each_text(*g.gameTimer, {"05:00", "0:59", "0:0"});
        each_text(*g.coinsText, {"99999"});
    }
}

// The menu's screens keep their buttons and words clear of the banner, the main panel clear of
// the notices its share and link buttons bring (drawn just above the banner), and no text is
// drawn across a picture that shows beneath it (the Free Drive card's icon under its offer).
TEST_F(TextFitTest, TheMenusKeepClearOfTheBannerTheNoticesAndTheirPictures) {
    start(scene_index::MainMenu);
    seconds(4.1);  // the opening cover is gone
    MainMeny& m = *game_->scene().all<MainMeny>().front();
    // Its share and link buttons bring the window's notices.
    shown_with_overlays("the main panel", /*notice=*/true);
    m.PlayPressed();
    game_->frame(1.0 / 60);
    shown_with_overlays("the garage");
    m.VideoNotice->set_active(true);
    game_->frame(1.0 / 60);
    shown_with_overlays("the garage saying no video can be had");
    m.Spawn(1);
    m.PurchasePlane();
    game_->frame(1.0 / 60);
    shown_with_overlays("the out-of-coins panel saying no video can be had");
    m.VideoNotice->set_active(false);
    m.outofCashPanel->set_active(false);
    m.SelectTruck();
    // As with a video to be had (here none can be, and the prompt would go).
    game_->scene().all<content::VideoPromptGuard>().front()->set_enabled(false);
    m.Freemodewatchvideo2->set_active(true);
    game_->frame(1.0 / 60);
    shown_with_overlays("the mode choice with the Free Drive offer");
}

// (The puzzle's screens show no banner.)
TEST_F(TextFitTest, ThePuzzleScreensKeepTheirTextsOffTheirPictures) {
    const bool notice = false, banner = false;
    start(scene_index::PuzzleLevelSelect);
    seconds(5.1);
    shown_with_overlays("the level select", notice, banner);
    // A level button's own best, up to two digits, on one line inside the button.
    engine::SceneObject& first = *game_->scene().find_path("LevelPanel/Level 1");
    each_text(text_under(first, "own"), {"Best 9", "Best 99", "Best 999"});
    start(scene_index::PuzzlePlay);
    seconds(1);
    for (const char* shown_now : {"FirstLevelTip", "VideoNotice"}) {
        game_->scene().find_including_inactive(shown_now)->set_active(true);
        game_->frame(1.0 / 60);
        shown_with_overlays(std::string("a level with its ") + shown_now, notice, banner);
        game_->scene().find_including_inactive(shown_now)->set_active(false);
    }
    game_->scene().find_including_inactive("ResetConfirm")->set_active(true);
    game_->frame(1.0 / 60);
    shown_with_overlays("the Reset question", notice, banner);
}

struct Mission {
    bool career, parking;
    int level;
};

TEST_F(TextFitTest, TheScreensOfAMissionShowNoTextOverAnother) {
    // A dry morning, the rain, the night, a parking level, free mode.
    const Mission missions[] = {
        {true, false, 0}, {true, false, 2}, {true, false, 12}, {false, true, 0}, {false, false, 0}};
    for (const Mission& m : missions) {
        start(scene_index::Gameplay, m.career, m.parking, m.level);
        // The intro, and the cover lifting off it.
        shown("at the start");
        for (double t : {3.1, 0.2, 0.3, 1.0}) {
            seconds(t);
            shown("while the cover lifts");
        }
        gm().StartGame();
        seconds(1);
        shown("driving");
        gm().OpenDoorPickPanel();
        game_->frame(1.0 / 60);
        shown("at a stop");
        gm().OpenDoorPanel();
        game_->frame(1.0 / 60);
        shown("children boarding");
        gm().PreFail("Time is over");
        game_->frame(1.0 / 60);
        shown("failing");
        seconds(5.1);
        shown("failed");
        gm().PausePress();
        game_->frame(1.0 / 60);
        shown("paused");
    }
    for (const Mission& m : missions) {
        start(scene_index::Gameplay, m.career, m.parking, m.level);
        gm().StartGame();
        seconds(1);
        gm().PreComplete();
        game_->frame(1.0 / 60);
        shown("completing");
        seconds(5.1);
        shown("won");
    }
}

}  // namespace
