// Effects as data over their life, clips played once, and vibration requests.
#include <gtest/gtest.h>

#include "platform/core/audio.h"
#include "platform/core/engine.h"
#include "platform/render/effect.h"
#include "platform/render/render_world.h"
#include "support/test_engine.h"

using engine::Effect;
using engine::EffectKind;

namespace {
// Compares exactly, with no tolerance, because equal age and seed must reproduce the very same
// particles. Order matters, and velocity is left out of the comparison.
bool same(const std::vector<engine::Particle>& a, const std::vector<engine::Particle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].position == b[i].position) || a[i].size != b[i].size ||
            !(a[i].color == b[i].color))
            return false;
    return true;
}
}  // namespace

TEST(Effect, AnExplosionBurstsOnceFadesAndRemovesItself) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    engine::Scene& s = e->scene();
    auto& blast = s.create("explosion(Clone)");
    blast.set_local_position({5, 0, 5});
    auto& fx = blast.add<Effect>(EffectKind::Explosion);
    const auto& style = fx.style;
    ASSERT_FALSE(style.looping);
    EXPECT_EQ(engine::render_world(s).effects().size(), 1u);

    // At once: the burst and the first of the stream, at the blast (within its start box).
    auto first = fx.particles();
    EXPECT_EQ(first.size(), static_cast<std::size_t>(style.burst) + 1);
    for (auto& p : first) EXPECT_LT(engine::length(p.position - engine::Vec3{5, 0, 5}), 0.6f);

    // It emits for its duration, then lets what is alive fade, then is over and gone.
    e.seconds(style.duration + 0.05);
    // Emission and life end separately: just past the duration nothing new is emitted, but
    // particles already out still have to fade.
    EXPECT_FALSE(fx.emitting());
    EXPECT_TRUE(fx.alive());
    auto later = fx.particles();
    ASSERT_FALSE(later.empty());
    EXPECT_LT(later.front().color.a, first.front().color.a);
    EXPECT_GT(later.front().size, first.front().size);
    // The extra lifetime lets the last particles die, after which the effect removes its own
    // object. fx and style refer into that object, so from here the checks go through the scene.
    e.seconds(style.lifetime + 0.1);
    EXPECT_EQ(s.find("explosion(Clone)"), nullptr);
    EXPECT_TRUE(engine::render_world(s).effects().empty());
}

TEST(Effect, LoopingSmokeKeepsASteadyCloudUntilStopped) {
    testing_support::TestEngine e;
    Effect* smoke = nullptr;
    e.start([&](engine::Scene& s) { smoke = &s.create("Smoke").add<Effect>(EffectKind::Smoke); });
    const auto& st = smoke->style;
    e.seconds(3);
    std::size_t steady = smoke->particles().size();
    // In a steady state the number alive is the emission rate times the lifetime: 10 a second
    // living 2 s each would give 20. The margin of 2 allows for particles being born or dying at
    // the moment of counting.
    EXPECT_NEAR(static_cast<double>(steady), st.rate * st.lifetime, 2);
    for (auto& p : smoke->particles()) EXPECT_GT(p.position.y, -0.5f);  // smoke rises
    e.seconds(1);
    // A second look one second later shows that the cloud has levelled off and is not still
    // growing.
    EXPECT_NEAR(static_cast<double>(smoke->particles().size()), static_cast<double>(steady), 2);

    smoke->stop();
    EXPECT_FALSE(smoke->emitting());
    // Stopping ends only the emission, so the youngest particle still needs a full lifetime to
    // disappear.
    e.seconds(st.lifetime + 0.05);
    EXPECT_FALSE(smoke->alive());
    EXPECT_TRUE(smoke->particles().empty());
    EXPECT_NE(e->scene().find("Smoke"), nullptr);  // a looping effect's object stays

    // Switching the object off and on again (the 1-second smoke after a hit) starts it afresh.
    smoke->object().set_active(false);
    // An inactive object's effect leaves the render world's list, and it must come back exactly
    // once on activation.
    EXPECT_TRUE(engine::render_world(e->scene()).effects().empty());
    smoke->object().set_active(true);
    // The effect had been stopped and had run out, so both its age and its emitting state have to
    // be reset for it to play again.
    EXPECT_EQ(smoke->age(), 0);
    EXPECT_TRUE(smoke->emitting());
    EXPECT_EQ(engine::render_world(e->scene()).effects().size(), 1u);
}

TEST(Effect, ParticlesDependOnAgeAndSeedOnlyAndFollowTheObject) {
    // Every run builds an engine of its own, so nothing carries over and only the seed and
    // position differ. The seed is set right after the component is added, before the two seconds
    // are played.
    auto run = [](unsigned seed, engine::Vec3 at) {
        testing_support::TestEngine e;
        Effect* fire = nullptr;
        e.start([&](engine::Scene& s) {
            auto& o = s.create("Fire");
            o.set_local_position(at);
            fire = &o.add<Effect>(EffectKind::Fire);
            fire->seed = seed;
        });
        e.seconds(2);
        return fire->particles();
    };
    auto a = run(7, {0, 0, 0});
    EXPECT_TRUE(same(a, run(7, {0, 0, 0})));
    EXPECT_FALSE(same(a, run(8, {0, 0, 0})));
    // With the same seed, moving the object by 10 in x must shift each particle by 10 as well. The
    // comparison goes index by index, hence the size check first, and it has a tolerance because
    // adding the offset rounds.
    auto moved = run(7, {10, 0, 0});
    ASSERT_EQ(moved.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(moved[i].position.x, a[i].position.x + 10, 1e-4f);

    // Frozen time freezes the effect.
    testing_support::TestEngine e;
    Effect* rain = nullptr;
    e.start([&](engine::Scene& s) { rain = &s.create("rain").add<Effect>(EffectKind::Rain); });
    e.seconds(1);
    // A scale of zero stops game time while the engine keeps running frames, so the second that
    // follows must leave the particles exactly as they were.
    e->clock().time_scale = 0;
    auto before = rain->particles();
    e.seconds(1);
    EXPECT_TRUE(same(before, rain->particles()));
    for (auto& p : before) EXPECT_LT(p.velocity.y, 0);  // rain falls
}

TEST(Audio, AClipPlayedOnceWaitsForTheMixerAndIsCounted) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    engine::AudioListener& listener = e->audio();
    listener.play_once("explosionsound");
    listener.play_once("childrennoise", 0.5f);
    ASSERT_EQ(listener.pending_once().size(), 2u);
    EXPECT_EQ(listener.pending_once()[1], (std::pair<std::string, float>{"childrennoise", 0.5f}));
    // Taking hands over the waiting clips and empties the queue, while played_once is a running
    // total that taking does not reduce.
    auto taken = listener.take_played_once();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(listener.pending_once().empty());
    EXPECT_EQ(listener.played_once(), 2u);

    // With nothing taking them (a long headless run) the queue keeps only the latest.
    for (int i = 0; i < 1000; ++i) listener.play_once("coin" + std::to_string(i));
    // The queue is bounded and drops its oldest entries, so coin999 is still at the back. The
    // total counts the dropped ones too: 2 earlier plus 1000 here is 1002.
    EXPECT_EQ(listener.pending_once().size(), engine::AudioListener::kMaxPendingOnce);
    EXPECT_EQ(listener.pending_once().back().first, "coin999");
    EXPECT_EQ(listener.played_once(), 1002u);
    listener.play_once("");  // no clip: counted, nothing to play
    EXPECT_EQ(listener.pending_once().back().first, "coin999");
}

TEST(Device, VibrationIsARecordedRequest) {
    testing_support::TestEngine e;
    e.start([](engine::Scene&) {});
    e->device().vibrate();
    e->device().vibrate();
    // Casting to a reference throws if the device is of another kind, so the test fails here
    // instead of going on with a null pointer.
    auto& device = dynamic_cast<engine::RecordingDevice&>(e->device());
    EXPECT_EQ(device.vibrations(), 2);
    int in_journal = 0;
    // The comparison adds 1 for each journal line that mentions the request, so two calls must
    // leave two separate lines.
    for (auto& line : e->log().journal()) in_journal += line.find("vibrate") != std::string::npos;
    EXPECT_EQ(in_journal, 2);
}
