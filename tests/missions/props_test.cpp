// The world's props: what the bus sets off by driving in (matched by its body's name), what the
// contact rules call on coins, effects and route markers, and the small per-frame and start-up
// behaviours (fan, follower, camera range, self-removal, scrolling arrows, typewriter).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "missions/AirBalloonMove.h"
#include "missions/ExtraEffect.h"
#include "missions/MoveArrowOffset.h"
#include "missions/SecondaryCamera.h"
#include "missions/SelfDestroyer.h"
#include "missions/UITextTypeWriter.h"
#include "missions/contact_scene.h"
#include "missions/cubeposition.h"
#include "missions/moveslide.h"
#include "missions/nextCheckpoint.h"
#include "missions/nextPickPoint.h"
#include "missions/offobjects.h"
#include "missions/rotateFan.h"
#include "missions/runingCar.h"
#include "missions/triggersOptimized.h"
#include "platform/core/animator.h"
#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"
#include "shell/preload.h"
#include "support/test_engine.h"

namespace {

using contact_scene::stand_in;
using contact_scene::trigger_box;
using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

// Exercises prop components in small scenes that a test builds for itself. start builds the scene
// and runs a first frame, after which the test moves bodies, calls a component's method or
// advances the clock, and reads what changed. The process-wide state behind the low-memory flag is
// reset on the way in and out, because it outlives an engine and would reach the next test. The
// bus arrival and typewriter tests extend this fixture, while the start-up tests for small memory
// create their own engines.
struct Props : ::testing::Test {
    explicit Props(int memory_mb = 4096) : e(memory_mb) { preload::reset_process_state(); }
    ~Props() override { preload::reset_process_state(); }

    testing_support::TestEngine e;
    engine::Scene* scene = nullptr;

    // The scene pointer is kept for use after the build. The frame at the end lets the new
    // components run their start step, so tests see props already started.
    void start(const std::function<void(engine::Scene&)>& build) {
        e.start([&](engine::Scene& s) {
            scene = &s;
            build(s);
        });
        e.frames(1);
    }
    double now() { return e->clock().time; }
    // Stops at the first frame that reaches t, so it can overshoot by up to one frame, about 0.017
    // s at 60 frames a second. It needs a running clock: with a time scale of 0 the loop would not
    // end.
    void run_until(double t) {
        while (now() < t) e.frames(1);
    }
    // The Ref turns false once its object is destroyed. Tests that expect a prop to vanish ask
    // this and do not touch the raw pointer afterwards.
    bool alive(const Ref<SceneObject>& o) { return static_cast<bool>(o); }
};

void expect_at(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

// ---- The bus arrives -------------------------------------------------------------------------

// Each prop that waits for the bus, with what it switched when the bus's body came in.
struct ArrivalCase {
    const char* prop;
    std::function<void(engine::Scene&, SceneObject& trigger)> add;
    std::function<bool(engine::Scene&)> set_off;  // the prop's effect is visible
    std::function<void(engine::Scene&)> undo;     // puts the effect back, for the next arrival
};

// The animator starts off, so finding it on later can only be the prop's doing. The caller links
// the returned reference to the prop.
engine::Animator& switched_off_animator(engine::Scene& s, const char* name) {
    auto& anim = s.create(name).add<engine::Animator>();
    anim.set_enabled(false);
    return anim;
}
bool animator_on(engine::Scene& s, const char* name) {
    // The plain find is enough: the animator component is switched off here, while the object
    // carrying it stays active.
    return s.find(name)->get<engine::Animator>()->enabled();
}
void animator_off(engine::Scene& s, const char* name) {
    s.find(name)->get<engine::Animator>()->set_enabled(false);
}

const ArrivalCase kArrivals[] = {
    {"runingCar",
     [](engine::Scene& s, SceneObject& t) {
         t.add<runingCar>().ThisAnimation = &switched_off_animator(s, "Car");
     },
     [](engine::Scene& s) { return animator_on(s, "Car"); },
     [](engine::Scene& s) { animator_off(s, "Car"); }},
    {"moveslide",
     [](engine::Scene& s, SceneObject& t) {
         t.add<moveslide>().ThisAnimation = &switched_off_animator(s, "Slide");
     },
     [](engine::Scene& s) { return animator_on(s, "Slide"); },
     [](engine::Scene& s) { animator_off(s, "Slide"); }},
    {"offobjects",
     [](engine::Scene& s, SceneObject& t) {
         auto& off = t.add<offobjects>();
         // The null in the middle checks that an empty entry is passed over and that the entry
         // after it is still switched off.
         off.offtheseobjects = {&s.create("Hedge"), nullptr, &s.create("Kiosk")};
         off.dooranimtion = &switched_off_animator(s, "Door");
     },
     [](engine::Scene& s) {
         // Success makes these two objects inactive, so the search has to include inactive ones.
         // All of the prop's effects must show, not just one.
         bool gone = !s.find_including_inactive("Hedge")->active_self() &&
                     !s.find_including_inactive("Kiosk")->active_self();
         return gone && animator_on(s, "Door");
     },
     [](engine::Scene& s) {
         s.find_including_inactive("Hedge")->set_active(true);
         s.find_including_inactive("Kiosk")->set_active(true);
         animator_off(s, "Door");
     }},
};

struct BusArrival : Props, ::testing::WithParamInterface<ArrivalCase> {};

// Runs once per entry of the table. It first brings in a body with another name, then the bus
// twice, so a prop that reacts to the tag or works a single time fails.
TEST_P(BusArrival, OnlyTheBusBodySetsThePropOffAtEveryArrival) {
    const ArrivalCase& c = GetParam();
    SceneObject* bus = nullptr;
    SceneObject* lookalike = nullptr;
    start([&](engine::Scene& s) {
        // The prop sits on a trigger box at {0, 1, 0}, and the bodies are moved onto that same
        // point to enter it.
        c.add(s, trigger_box(s, "Prop", "", {0, 1, 0}));
        bus = &stand_in(s, "Bus", "BusBody");
        lookalike = &stand_in(s, "OtherBus", "Body", "Player", {0, 1, -200});
    });

    // Tagged like the bus, but not its body: nothing.
    lookalike->set_position({0, 1, 0});
    // A few frames let the physics notice the new overlap and report it.
    e.frames(5);
    EXPECT_FALSE(c.set_off(*scene)) << c.prop;
    // Taken out again before the bus comes, so what follows can be put down to the bus alone.
    lookalike->set_position({0, 1, -200});
    e.frames(5);

    for (int arrival = 1; arrival <= 2; ++arrival) {
        bus->set_position({0, 1, 0});
        e.frames(5);
        EXPECT_TRUE(c.set_off(*scene)) << c.prop << " arrival " << arrival;
        // The bus has to leave the box before it can enter again. Without this the second round
        // would be no new arrival.
        bus->set_position({0, 1, -100});
        e.frames(5);
        // Undone after the bus has left, so the second round starts from the untouched state and
        // must set the prop off anew.
        c.undo(*scene);
    }
}

// The prop's name becomes part of the test name. Google Test requires such names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Props, BusArrival, ::testing::ValuesIn(kArrivals),
                         [](const auto& p) { return std::string(p.param.prop); });

// ---- Start-up: small-memory devices ----------------------------------------------------------

TEST(PropsStart, SceneryStaysOnDevicesWithEnoughMemory) {
    for (bool low : {false, true}) {
        // Set directly and before the scene starts, because the optimizer decides at start-up. The
        // engine's own memory size plays no part in the choice made here.
        preload::lowdevice = low;
        testing_support::TestEngine e;
        SceneObject *a = nullptr, *b = nullptr;
        e.start([&](engine::Scene& s) {
            a = &s.create("Trees");
            b = &s.create("Benches");
            // The gap in the list must be passed over, so that the benches behind it are handled
            // like the trees before it.
            s.create("Optimizer").add<triggersOptimized>().offobjects = {a, nullptr, b};
        });
        e.frames(1);
        EXPECT_EQ(a->active_self(), !low) << "low memory " << low;
        EXPECT_EQ(b->active_self(), !low) << "low memory " << low;
        // This test has no fixture to tidy up after it, so the flag is reset at the end of each
        // round.
        preload::reset_process_state();
    }
}

// The pair holds the device memory in megabytes and the far clip distance expected after the
// start.
struct CameraRange : ::testing::TestWithParam<std::pair<int, float>> {};

// The limit is strict: 1560 MB keeps the distance of 1000, and 1559 MB gets 95.
TEST_P(CameraRange, ShortensBelow1560MegabytesOnly) {
    auto [memory, far] = GetParam();
    testing_support::TestEngine e(memory);
    engine::Camera* cam = nullptr;
    e.start([&](engine::Scene& s) {
        cam = &s.create("SecCamera").add<engine::Camera>();
        // A known value to begin with, so that an untouched camera can be told from a shortened
        // one.
        cam->far_clip = 1000;
        s.create("Range").add<SecondaryCamera>().camera = cam;
    });
    e.frames(1);
    EXPECT_FLOAT_EQ(cam->far_clip, far) << memory << " MB";
}

INSTANTIATE_TEST_SUITE_P(Props, CameraRange,
                         ::testing::Values(std::pair{1560, 1000.0f}, std::pair{1559, 95.0f},
                                           std::pair{4096, 1000.0f}, std::pair{512, 95.0f}));

// ---- Called by the contact rules -------------------------------------------------------------

engine::Template marker_template(const char* name) {
    // The lambda keeps only the pointer to the name, which is fine for the string literals passed
    // here since they last for the whole program.
    return [name](engine::Scene& s, SceneObject* parent) -> SceneObject& {
        auto& o = s.create(name, parent);
        o.set_euler({0, 45, 0});  // a template's own turn, which the spawn must not keep
        return o;
    };
}

TEST_F(Props, ThrownCoinLeavesItsEffectUnrotatedAndGoesATenthOfASecondLater) {
    SceneObject* coin = nullptr;
    start([&](engine::Scene& s) {
        coin = &s.create("Coin");
        coin->set_position({3, 1, 7});
        coin->set_euler({0, 90, 0});
        coin->add<AirBalloonMove>().coinCollected = marker_template("Sparkle");
    });
    // Held from before the throw, so the coin's end can be observed without reading a destroyed
    // object.
    Ref<SceneObject> held = coin;
    const double thrown = now();
    coin->get<AirBalloonMove>()->ThrowCoin();
    // Looked up with no frame in between, so the effect must be created during the call itself.
    SceneObject* sparkle = scene->find("Sparkle");
    ASSERT_NE(sparkle, nullptr);
    expect_at(sparkle->position(), {3, 1, 7});
    // The coin is turned by 90 degrees and the template by 45. No rotation at all means that
    // neither was carried over.
    EXPECT_LT(engine::angle_between(sparkle->rotation(), engine::Quat::identity()), 0.01f);
    // At 60 frames a second this stops after five frames, at about 0.083 s, still short of 0.1.
    // The next wait ends at about 0.133 s, past it.
    run_until(thrown + 0.08);
    EXPECT_TRUE(alive(held));
    run_until(thrown + 0.12);
    EXPECT_FALSE(alive(held));
}

// Unlike the coin, this prop survives its effect and can be used again: two calls leave two
// effects, and the prop is still there a second later.
TEST_F(Props, ExtraEffectSpawnsAtThePropWhichStays) {
    SceneObject* prop = nullptr;
    start([&](engine::Scene& s) {
        prop = &s.create("Crack");
        prop->set_position({-2, 0, 5});
        prop->add<ExtraEffect>().effect = marker_template("Dust");
    });
    Ref<SceneObject> held = prop;
    prop->get<ExtraEffect>()->ShowEffect();
    prop->get<ExtraEffect>()->ShowEffect();
    EXPECT_EQ(scene->find_all_named("Dust").size(), 2u);
    expect_at(scene->find("Dust")->position(), {-2, 0, 5});
    e.seconds(1);
    EXPECT_TRUE(alive(held));
}

TEST_F(Props, RouteMarkers) {
    // One material is shared by all the cubes, which makes it possible to see whether a colour
    // change spreads. Its own colour is red, while _TintColor reads as white until it is set.
    auto paint = engine::Material::make("marker", {1, 0, 0, 1});
    engine::MeshRenderer *checkpoint_cube = nullptr, *pick_cube = nullptr, *other_cube = nullptr;
    SceneObject* pupils = nullptr;
    start([&](engine::Scene& s) {
        auto& cp = s.create("Checkpoint").add<nextCheckpoint>();
        checkpoint_cube = &s.create("Cube", &cp.object()).add<engine::MeshRenderer>(nullptr, paint);
        cp.cubeRenderer = checkpoint_cube;

        pupils = &s.create("Pupils");
        // Hidden before the start, so finding them shown afterwards means the pick point's start
        // step did it.
        pupils->set_active(false);
        auto& pick = s.create("PickPoint").add<nextPickPoint>();
        pick.stundents = pupils;
        pick_cube = &s.create("PickCube", &pick.object()).add<engine::MeshRenderer>(nullptr, paint);
        pick.cubeRenderer = pick_cube;
        other_cube = &s.create("OtherCube").add<engine::MeshRenderer>(nullptr, paint);

        s.create("BarePickPoint").add<nextPickPoint>();  // no pupils: nothing to show
    });
    EXPECT_TRUE(pupils->active_self());

    scene->find("Checkpoint")->get<nextCheckpoint>()->ChangeColor();
    // A checkpoint's ChangeColor hides its cube, whereas a pick point's recolours the cube and
    // leaves it visible.
    EXPECT_FALSE(checkpoint_cube->enabled());

    scene->find("PickPoint")->get<nextPickPoint>()->ChangeColor();
    EXPECT_EQ(pick_cube->material->get_color("_TintColor"), (engine::Color{0, 1, 0, 1}));
    // Only this marker turns green, not every one that shares its paint.
    EXPECT_EQ(other_cube->material->get_color("_TintColor"), (engine::Color{1, 1, 1, 1}));
}

// ---- Every frame -----------------------------------------------------------------------------

TEST_F(Props, FanTurnsByItsSpeedEveryFrameWhateverTheFrameTime) {
    SceneObject* fan = nullptr;
    start([&](engine::Scene& s) {
        fan = &s.create("Fan");
        fan->add<rotateFan>();
    });
    // The frame inside start has already turned the fan once, so its rotation is set back before
    // counting.
    fan->set_local_rotation(engine::Quat::identity());
    e.frames(1, 1.0 / 60);
    // The default speed is 7 degrees a frame, so two frames make 14 whether they are short or
    // long.
    EXPECT_NEAR(fan->local_rotation().to_euler().y, 7, 0.01);
    e.frames(1, 1.0 / 20);  // a slow frame turns it no further
    EXPECT_NEAR(fan->local_rotation().to_euler().y, 14, 0.01);
    fan->set_local_rotation(engine::Quat::identity());
    e.frames(60);  // one second at 60 frames: 420 degrees, one turn and 60 degrees
    EXPECT_NEAR(fan->local_rotation().to_euler().y, 60, 0.05);
}

TEST_F(Props, FanTurnsAboutItsOwnVerticalAxis) {
    SceneObject* fan = nullptr;
    start([&](engine::Scene& s) {
        fan = &s.create("Fan");
        // A large step makes a wrong axis obvious within a single frame.
        fan->add<rotateFan>().speed = 90;
    });
    fan->set_local_rotation(engine::Quat::euler(90, 0, 0));  // tipped forward: its up is world +z
    const Vec3 up_before = fan->rotation() * Vec3{0, 1, 0};
    e.frames(1);
    // A turn about the fan's own axis leaves its up direction in place. A turn of 90 degrees about
    // the world's vertical would swing it from +z to the x axis.
    const Vec3 up_after = fan->rotation() * Vec3{0, 1, 0};
    EXPECT_NEAR(up_after.x, up_before.x, 1e-4);
    EXPECT_NEAR(up_after.y, up_before.y, 1e-4);
    EXPECT_NEAR(up_after.z, up_before.z, 1e-4);
}

TEST_F(Props, FollowerStandsAtItsTargetsWorldPosition) {
    SceneObject *target = nullptr, *follower = nullptr;
    start([&](engine::Scene& s) {
        auto& carrier = s.create("Carrier");
        carrier.set_position({10, 0, 0});
        target = &s.create("Target", &carrier);
        target->set_local_position({0, 2, 3});
        follower = &s.create("Follower");
        follower->add<cubeposition>().pos = target;
    });
    // The carrier at x = 10 and the target's local {0, 2, 3} add up to {10, 2, 3}. Copying the
    // local position would give x = 0.
    expect_at(follower->position(), {10, 2, 3});
    target->set_local_position({1, 2, 3});
    e.frames(1);
    expect_at(follower->position(), {11, 2, 3});
}

TEST_F(Props, ArrowTextureScrollsWithGameTime) {
    auto paint = engine::Material::make("arrows", {1, 1, 1, 1});
    engine::MeshRenderer* rend = nullptr;
    start([&](engine::Scene& s) {
        auto& strip = s.create("Arrows");
        rend = &strip.add<engine::MeshRenderer>(nullptr, paint);
        strip.add<MoveArrowOffset>();
    });
    e.seconds(1.5);
    // Half a texture per second, wrapped at 1: a clock at 1.5 s gives 0.75, and at 2.5 s the 1.25
    // wraps to 0.25.
    const double expected = std::fmod(now() * 0.5, 1.0);
    EXPECT_NEAR(rend->material->texture_offset.x, expected, 1e-5);
    EXPECT_FLOAT_EQ(rend->material->texture_offset.y, 0);
    // With the time scale at 0 the clock stands still, so the offset must hold its value while
    // frames go on.
    e->clock().time_scale = 0;
    e.seconds(1);
    EXPECT_NEAR(rend->material->texture_offset.x, expected, 1e-5);
    EXPECT_FLOAT_EQ(paint->texture_offset.x, 0) << "only this strip's own copy scrolls";
}

TEST_F(Props, SelfDestroyerGoesThreeAndAHalfSecondsAfterItStarts) {
    SceneObject* blast = nullptr;
    start([&](engine::Scene&) {});
    const double started = now();
    // Created after the scene is running, so its lifetime counts from the moment just noted and
    // not from the scene's start.
    blast = &scene->instantiate("Blast", [](SceneObject& o) { o.add<SelfDestroyer>(); });
    Ref<SceneObject> held = blast;
    // The two waits bracket 3.5 s. Even with a frame of overshoot this one ends near 3.47, before
    // the object is due to go.
    run_until(started + 3.45);
    EXPECT_TRUE(alive(held));
    run_until(started + 3.6);
    EXPECT_FALSE(alive(held));
}

// ---- Typewriter ------------------------------------------------------------------------------

struct Typewriter : Props {
    engine::Text* shown = nullptr;
    engine::AudioSource* sound = nullptr;
    UITextTypeWriter* writer = nullptr;
    double started = 0;

    void start_typing(const std::string& text) {
        start([&](engine::Scene& s) {
            auto& o = s.create("Typing");
            shown = &o.add<engine::Text>();
            // Text that is not typed by the writer, so a test can tell when the writer first takes
            // over the display.
            shown->text = "placeholder";
            sound = &o.add<engine::AudioSource>();
            sound->clip = "typing";
            writer = &o.add<UITextTypeWriter>();
            writer->textToBeTyped = shown;
            writer->text = text;
            writer->audioSource = sound;
        });
        started = now();  // its start step ran in this first frame
    }
    // Just after the k-th character (0-based) is due.
    void run_to_character(int k) { run_until(started + 1.0 + 0.06 * k + 0.02); }
};

TEST_F(Typewriter, TypesOneCharacterEveryStepAfterASecond) {
    start_typing("Hello");
    run_until(started + 0.95);
    // During the first second the writer must leave the text as it found it and keep the sound
    // silent.
    EXPECT_EQ(shown->text, "placeholder");
    EXPECT_FALSE(sound->is_playing());
    const char* expected[] = {"H", "He", "Hel", "Hell", "Hello"};
    for (int k = 0; k < 5; ++k) {
        run_to_character(k);
        EXPECT_EQ(shown->text, expected[k]) << k;
    }
    EXPECT_TRUE(sound->is_playing());
    // Goes on well past the last character, to show that nothing is added to the text and nothing
    // is repeated.
    e.seconds(1);
    EXPECT_EQ(shown->text, "Hello");
    EXPECT_TRUE(sound->is_playing()) << "the sound is left to its clip";
}

// With no characters to type, the end of the first second still clears the placeholder and starts
// the sound.
TEST_F(Typewriter, EmptyTextStartsTheSoundAndShowsNothing) {
    start_typing("");
    run_until(started + 1.05);
    EXPECT_TRUE(sound->is_playing());
    EXPECT_EQ(shown->text, "");
}

TEST_F(Typewriter, HaltsWhileTimeStandsStill) {
    start_typing("abcdef");
    run_to_character(1);
    EXPECT_EQ(shown->text, "ab");
    e->clock().time_scale = 0;
    e.seconds(2);
    EXPECT_EQ(shown->text, "ab");
    e->clock().time_scale = 1;
    // Slightly more than one step of 0.06 s yields exactly one new character, so the two halted
    // seconds are not made up for.
    e.seconds(0.061);
    EXPECT_EQ(shown->text, "abc");
}

TEST_F(Typewriter, HiddenItStopsAndEmpties) {
    start_typing("abcdef");
    run_to_character(2);
    writer->object().set_active(false);
    // Checked before any frame runs, so the text must be emptied by the deactivation itself. The
    // check a second later shows that typing does not go on while hidden.
    EXPECT_EQ(shown->text, "");
    e.seconds(1);
    EXPECT_EQ(shown->text, "");
}

// Steps are counted in text units: a, ’ and b take one each, the emoji two and c one, so six steps
// in all, numbered 0 to 5.
TEST_F(Typewriter, ACharacterOfSeveralBytesShowsWhole) {
    // "’" is three bytes and one text unit; "😀" four bytes and two units.
    start_typing("a\u2019b\U0001F600c");
    run_to_character(1);
    EXPECT_EQ(shown->text, "a\u2019");
    run_to_character(2);
    EXPECT_EQ(shown->text, "a\u2019b");
    // Step 3 reaches the first of the emoji's two units. The whole character must appear then,
    // since half of it could not be shown.
    run_to_character(3);
    EXPECT_EQ(shown->text, "a\u2019b\U0001F600");
    // The emoji's second unit uses up this step without changing the text, which is why c waits
    // until step 5.
    run_to_character(4);
    EXPECT_EQ(shown->text, "a\u2019b\U0001F600");
    run_to_character(5);
    EXPECT_EQ(shown->text, "a\u2019b\U0001F600c");
}

}  // namespace
