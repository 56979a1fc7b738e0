// The small start-up and screen behaviours: fade overlay, spinner, screen fit, menu music.
#include <gtest/gtest.h>

#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "shell/Loadingrotate.h"
#include "shell/audiomanagermain.h"
#include "shell/fadeinout.h"
#include "shell/preload.h"
#include "shell/setscreensize.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {
struct Fade {
    fadeinout* fade = nullptr;
    engine::SceneObject* overlay = nullptr;
    engine::Image* image = nullptr;
};

Fade build_fade(engine::Scene& s) {
    Fade f;
    f.overlay = &s.create("FadeImage");
    f.image = &f.overlay->add<engine::Image>();
    // 0.3 is neither end of a fade, so an image still at 0.3 shows that nothing has written to it
    // yet.
    f.image->set_alpha(0.3f);
    f.fade = &s.create("fade").add<fadeinout>();
    f.fade->Image_object = f.overlay;
    f.fade->ImageFade = f.image;
    return f;
}
}  // namespace

// The first frame plus 174, 12, 30 and 30 more stop the clock at 2.92, 3.12, 3.62 and 4.12 s. A
// fall from 1 over one second leaves alpha near 0.88, then 0.38, then the overlay hidden.
TEST(FadeOverlay, OpensAtSceneStartFadesOutFromThreeSecondsAndHidesAtFour) {
    TestEngine e;
    Fade f;
    e.start([&](engine::Scene& s) { f = build_fade(s); });
    e.frames(1);
    EXPECT_TRUE(f.overlay->active_self());
    e.seconds(2.9);
    EXPECT_FLOAT_EQ(f.image->alpha(), 0.3f) << "nothing changes before 3 s";
    e.seconds(0.2);  // Fade_out ran: alpha jumps to 1 and falls over 1 s
    EXPECT_GT(f.image->alpha(), 0.85f);
    e.seconds(0.5);
    EXPECT_NEAR(f.image->alpha(), 0.4f, 0.06f);
    EXPECT_TRUE(f.overlay->active_self());
    e.seconds(0.5);
    EXPECT_FALSE(f.overlay->active_self());
}

TEST(FadeOverlay, ShortOpeningAndFadeInFollowGameTime) {
    TestEngine e;
    Fade f;
    e.start([&](engine::Scene& s) { f = build_fade(s); });
    e.frames(1);
    // Drops the calls queued at scene start. Otherwise the 3 s fade-out would come due in the last
    // second below and overwrite the alpha that fade_in is raising.
    f.fade->cancel_invokes();
    f.fade->object_open_BuyBus();
    e.seconds(1.9);
    EXPECT_TRUE(f.overlay->active_self());
    e.seconds(0.2);
    EXPECT_FALSE(f.overlay->active_self()) << "both steps come after 2 s";

    f.overlay->set_active(true);
    f.fade->fade_in();
    // The engine still runs 60 frames here while game time stands still, so alpha 0 shows that
    // fade_in starts from clear and that frames alone do not advance it.
    e->clock().time_scale = 0;
    e.seconds(1);
    EXPECT_FLOAT_EQ(f.image->alpha(), 0.0f) << "paused game time holds the fade";
    e->clock().time_scale = 1;
    e.seconds(1);
    // Half way after one second means a two-second rise, and 0.02 is a little over two frames of
    // it.
    EXPECT_NEAR(f.image->alpha(), 0.5f, 0.02f);
}

TEST(Loadingrotate, TurnsAboutZOnlyAtItsSpeed) {
    TestEngine e;
    Loadingrotate* spin = nullptr;
    e.start([&](engine::Scene& s) {
        spin = &s.create("icon").add<Loadingrotate>();
        // Non-zero x and y would show up a turn that reset the other axes or passed only z on to
        // the object.
        spin->rotationEuler = {10, 20, 0};
    });
    e.seconds(2);
    EXPECT_NEAR(spin->rotationEuler.z, 60, 0.6);
    EXPECT_EQ(spin->rotationEuler.x, 10);
    engine::Vec3 shown = spin->object().rotation().to_euler();
    EXPECT_NEAR(shown.x, 10, 0.05);
    EXPECT_NEAR(shown.y, 20, 0.05);
    EXPECT_NEAR(shown.z, spin->rotationEuler.z, 0.05);
}

TEST(Setscreensize, VisibleWidthMatchesTheRink) {
    TestEngine e;
    engine::Camera* cam = nullptr;
    e.start([&](engine::Scene& s) {
        auto& camera = s.create("Main Camera");
        camera.tag = "MainCamera";
        cam = &camera.add<engine::Camera>();
        auto& rink = s.create("rink");
        auto& sprite = rink.add<engine::SpriteRenderer>();
        sprite.picture.width_px = 800;  // 8 world units wide
        s.create("fit").add<setscreensize>().rink = sprite;
    });
    e.frames(1);
    // An orthographic size is half the visible height: 8 units of width at 1280x720 go with 4.5 of
    // height, so 2.25. Upright, the same width goes with 14.2 of height, so 7.11.
    EXPECT_NEAR(cam->orthographic_size, 8.0f * 720 / 1280 * 0.5f, 1e-4);
    e->screen().set_orientation(engine::Orientation::Portrait);
    e.frames(1);
    EXPECT_NEAR(cam->orthographic_size, 8.0f * 1280 / 720 * 0.5f, 1e-4);
}

// A rink taller than the screen's shape: filling the width would cut its top and bottom, so its
// height fills the screen instead and the whole rink stays in view.
TEST(Setscreensize, ARinkTallerThanTheScreenIsSeenWhole) {
    TestEngine e;
    engine::Camera* cam = nullptr;
    e.start([&](engine::Scene& s) {
        auto& camera = s.create("Main Camera");
        camera.tag = "MainCamera";
        cam = &camera.add<engine::Camera>();
        auto& sprite = s.create("rink").add<engine::SpriteRenderer>();
        sprite.picture.width_px = 400;  // 4 x 8 world units
        sprite.picture.height_px = 800;
        s.create("fit").add<setscreensize>().rink = sprite;
    });
    e.frames(1);
    // Fitting the width would give 1.125 and show just 2.25 of the 8 units of height, so the
    // larger half-height, 4, is used.
    EXPECT_NEAR(cam->orthographic_size, 4.0f, 1e-4) << "landscape: the height fits";
    e->screen().set_orientation(engine::Orientation::Portrait);
    e.frames(1);
    EXPECT_NEAR(cam->orthographic_size, 4.0f, 1e-4) << "720x1280 is wider than 4x8";
    // Neither orientation gives 720x1560, so following is switched off before the size is set by
    // hand. Here 4 units of width need a half-height of 4.33, more than the rink's 4, so the width
    // decides.
    e->screen().follows_orientation = false;
    e->screen().width = 720;
    e->screen().height = 1560;
    e.frames(1);
    EXPECT_NEAR(cam->orthographic_size, 4.0f * 1560 / 720 * 0.5f, 1e-4) << "a tall phone";
}

TEST(Audiomanagermain, SwitchesFromIntroToLoopAfterSixSeconds) {
    TestEngine e;
    engine::SceneObject *intro = nullptr, *loop = nullptr;
    e.start([&](engine::Scene& s) {
        intro = &s.create("start");
        loop = &s.create("loop");
        loop->set_active(false);
        auto& music = s.create("music").add<audiomanagermain>();
        music.start_object = intro;
        music.loop = loop;
    });
    e.seconds(5.9);
    EXPECT_TRUE(intro->active_self());
    e.seconds(0.2);
    EXPECT_FALSE(intro->active_self());
    EXPECT_TRUE(loop->active_self());
}

TEST(Preload, FlagsDevicesBelow2048MbAndLoadsTheMenuInTheBackground) {
    for (int memory : {2047, 2048}) {
        // lowdevice is static and outlives each TestEngine, so the second pass would otherwise
        // begin with the first one's state.
        preload::reset_process_state();
        TestEngine e(memory);
        // Set before start, which copies the builders into the scene table; a later change would
        // not reach the engine.
        e.builders[1] = [](engine::Scene& s) { s.create("menu"); };
        e.start([](engine::Scene& s) { s.create("preload").add<preload>(); });
        e.frames(1);
        EXPECT_EQ(preload::lowdevice, memory < 2048) << memory;
        // The wait below gives up at 10 s, so a load that is never asked for fails the time check
        // instead of hanging the test.
        const double started = e->clock().time;
        while (!e->pending_scene() && e->clock().time < 10) e.frames(1);
        EXPECT_NEAR(e->clock().time - started, 3.0, 1.0 / 60);  // the delayed call asks ...
        EXPECT_EQ(e->scene().index(), 0);
        e.frames(1);  // ... and the start-up scene still runs one more frame
        EXPECT_EQ(e->scene().index(), 1);
    }
    preload::reset_process_state();
}
