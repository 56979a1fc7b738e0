// F9's demo in the window: it tells the player what it does in a player's words, takes a mission
// over wherever the player left it, plays on, and hands the bus back as it was asked to.
#include "desktop/demo_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/scene_table.h"
#include "desktop/scene_drawer.h"
#include "desktop/window_frame.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle.h"
#include "shell/MainMeny.h"
#include "shell/scene_index.h"

namespace {

TEST(DemoMode, TakesTheMissionOverPlaysOnAndHandsTheBusBack) {
    engine::Engine game(std::make_unique<engine::MemoryPreferenceStore>(),
                        engine::headless_services(engine::AdsMode::None, 4096));
    content::install(game);
    // These flags are static and keep their values from one test to the next, so both are set, and
    // before the scene starts.
    MainMeny::career = true;
    MainMeny::Parking = false;
    desktop::DemoMode demo;
    game.start(scene_index::Gameplay);
    game.frame(1.0 / 60);
    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);

    // toggle returns the line to show at that moment, while caption gives the one that stays up.
    // They agree while the demo drives; on leaving, toggle still returns a farewell but the
    // caption is empty.
    EXPECT_EQ(demo.toggle(game), "Demo: the bus drives itself \u2014 F9 to take over");
    EXPECT_EQ(demo.caption(), "Demo: the bus drives itself \u2014 F9 to take over");
    // It presses the intro's START itself and drives off towards the first checkpoint.
    float fastest = 0;
    // 1500 frames, or 25 seconds of play: enough for the intro, the start and some driving.
    for (int f = 0; f < 60 * 25; ++f) {
        // The demo gets its turn ahead of each frame, so what it decides is in place when that
        // frame runs.
        demo.before_frame(game);
        game.frame(1.0 / 60);
        // The bus is looked up anew each frame and may be null, so no pointer to it is kept across
        // frames.
        if (auto* bus = gm->current_bus_object())
            fastest = std::max(fastest, bus->get<engine::Vehicle>()->speed_kmh());
    }
    EXPECT_TRUE(gm->gameStart);
    EXPECT_GT(fastest, 10.0f);

    EXPECT_EQ(demo.toggle(game), "Demo over: the bus is yours.");
    EXPECT_EQ(demo.caption(), "");
    engine::SceneObject* bus = gm->current_bus_object();
    ASSERT_NE(bus, nullptr);
    auto* pilot = bus->get<engine::Autopilot>();
    // A bus with no Autopilot at all counts as handed back too; one that has it must have stopped
    // driving.
    EXPECT_TRUE(!pilot || !pilot->driving());
    // before_frame is no longer called here, so letting go of the controls cannot depend on it:
    // toggle must have left things so that a second later no throttle or steering is applied.
    for (int f = 0; f < 60; ++f) game.frame(1.0 / 60);
    const engine::DriveInput& left = bus->get<engine::Vehicle>()->applied_input();
    EXPECT_EQ(left.throttle, 0.0f) << "the demo's foot is off the accelerator";
    EXPECT_EQ(left.steer, 0.0f) << "and its hands off the wheel";
}

// The caption stands while the demo drives: it hides nothing the screen shows of the drive (the
// arrow and its distance, the clock, the minimap, the controls) in any window's shape.
TEST(DemoMode, TheCaptionLeavesEverythingOfTheDriveInSight) {
    struct Mission {
        bool career, parking;
    };
    struct Size {
        int width, height;
    };
    // Three kinds of game in four window sizes make twelve runs, each with an engine of its own.
    // With both flags false the game is free mode.
    for (const Mission m : {Mission{true, false}, Mission{false, true}, Mission{false, false}})
        for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{1024, 768},
                                Size{desktop::kMinWindowWidth, desktop::kMinWindowHeight}}) {
            SCOPED_TRACE((m.parking  ? "parking "
                          : m.career ? "career "
                                     : "free mode ") +
                         std::to_string(size.width) + "x" + std::to_string(size.height));
            engine::Engine game(std::make_unique<engine::MemoryPreferenceStore>(),
                                engine::headless_services(engine::AdsMode::None, 4096));
            content::install(game);
            MainMeny::career = m.career;
            MainMeny::Parking = m.parking;
            // Turned off so that the width and height set below stand as given.
            game.screen().follows_orientation = false;
            // The game is laid out in the part of the window the scene is drawn in, not in the
            // whole window, so the screen takes this frame's size with fractions cut off.
            const engine::Rect frame = desktop::scene_frame(size.width, size.height, false);
            game.screen().width = static_cast<int>(frame.w);
            game.screen().height = static_cast<int>(frame.h);
            game.start(scene_index::Gameplay);
            game.frame(1.0 / 60);
            ASSERT_NE(GameManager::Instance.get(), nullptr);
            // Called directly to get past the intro, so that the second of frames that follows
            // brings up what is shown during the drive.
            GameManager::Instance->StartGame();
            for (int f = 0; f < 60; ++f) game.frame(1.0 / 60);
            // Taken after those frames. The caption box is worked out from this area, and both are
            // compared with canvas_rect below, so all of them have to be in canvas units.
            const engine::Rect visible = game.screen().visible_canvas();
            const engine::Rect caption = desktop::caption_box(visible);
            EXPECT_GE(caption.y, visible.y);
            EXPECT_LE(caption.y + caption.h, visible.y + visible.h);
            for (engine::UiRect* r : game.scene().all<engine::UiRect>()) {
                const engine::SceneObject& o = r->object();
                // Objects that are switched off, themselves or through a parent, show nothing, and
                // a Canvas is the surface the others lie on, so neither can be covered.
                if (!o.active_in_hierarchy() || o.get<engine::Canvas>()) continue;
                const auto* image = o.get<engine::Image>();
                const auto* text = o.get<engine::Text>();
                // Only what can be seen counts: an image that is not almost transparent, or a text
                // with something in it. A rect with neither may lie under the caption.
                const bool drawn =
                    (image && image->alpha() > 0.05f) || (text && !text->text.empty());
                if (!drawn) continue;
                const engine::Rect b = r->canvas_rect();
                // A veil over the whole screen is no part of the drive.
                if (b.w >= visible.w * 0.9f && b.h >= visible.h * 0.9f) continue;
                // The boxes overlap only if they do so on both axes, and the strict comparisons
                // let them touch: a box from y 0 to 40 is clear of a caption that begins at y 40,
                // since 40 < 40 is false.
                const bool overlap = b.x < caption.x + caption.w && caption.x < b.x + b.w &&
                                     b.y < caption.y + caption.h && caption.y < b.y + b.h;
                EXPECT_FALSE(overlap) << o.name << " at " << b.x << "," << b.y << " " << b.w << "x"
                                      << b.h << " is under the caption";
            }
        }
}

}  // namespace
