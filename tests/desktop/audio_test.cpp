// Synthesized clips and the mixer that plays the scene's audio sources.
#include "platform/core/audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/bus_fleet.h"
#include "desktop/audio_mixer.h"
#include "desktop/synth.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/store/memory_preference_store.h"
#include "platform/vehicle/vehicle.h"
#include "support/test_engine.h"

namespace {

using desktop::Sound;

// Capitals vary between the names ("MenuLoop", "levelFail"), and several carry extra letters or
// digits around the telling word, so the lookup has to cope with both. A name that fits nothing,
// the empty one included, gives Generic and not an error.
TEST(ClipNames, PickTheKindOfSound) {
    struct Case {
        const char* name;
        Sound sound;
    } cases[] = {
        {"mainmenumusic1", Sound::Music},
        {"bgmusic", Sound::Music},
        {"MenuLoop", Sound::Music},
        {"ButtonClick", Sound::Click},
        {"coin", Sound::Coin},
        {"LevelComplete", Sound::Chime},
        {"levelFail", Sound::Fail},
        {"block_slide", Sound::Slide},
        {"DoorOpen", Sound::Door},
        {"horn", Sound::Horn},
        {"engine_idle", Sound::Engine},
        {"explosionsound", Sound::Explosion},
        {"childrennoise", Sound::Children},
        {"rain", Sound::Rain},
        {"zzz", Sound::Generic},
        {"", Sound::Generic},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::sound_for(c.name), c.sound) << c.name;
}

TEST(Synthesis, EveryClipIsAudibleAndInRange) {
    // The kinds are listed by hand, so a new Sound is covered only once it is added here.
    for (Sound s : {Sound::Click, Sound::Chime, Sound::Coin, Sound::Fail, Sound::Slide, Sound::Door,
                    Sound::Horn, Sound::Engine, Sound::Explosion, Sound::Children, Sound::Rain,
                    Sound::Generic, Sound::Music}) {
        // Only Music is tried in all of its kTunes variants; every other kind runs once, with tune
        // 0.
        for (int tune = 0; tune < (s == Sound::Music ? desktop::kTunes : 1); ++tune) {
            desktop::Clip c = desktop::synthesize(s, tune);
            ASSERT_FALSE(c.samples.empty());
            float peak = 0;
            for (float v : c.samples) {
                // This has to come before the peak is taken: std::max(peak, NaN) returns peak, so
                // a NaN sample would otherwise pass unnoticed.
                ASSERT_TRUE(std::isfinite(v));
                peak = std::max(peak, std::abs(v));
            }
            EXPECT_GT(peak, 0.1f);
            EXPECT_LE(peak, 1.0f);
        }
    }
    desktop::Clip music = desktop::synthesize(Sound::Music, 0);
    EXPECT_TRUE(music.music);
    // Eight seconds exactly, counted at one sample per frame of the clip.
    EXPECT_EQ(music.samples.size(), static_cast<std::size_t>(8 * desktop::kSampleRate));
    // Effects are short.
    EXPECT_LT(desktop::synthesize(Sound::Click).samples.size(),
              static_cast<std::size_t>(desktop::kSampleRate / 5));
}

TEST(Synthesis, ANameAlwaysGetsTheSameClip) {
    desktop::ClipBank bank;
    // Addresses are compared, not samples: the second request must return the very object the
    // first one made.
    EXPECT_EQ(&bank.clip("mainmenumusic1"), &bank.clip("mainmenumusic1"));
    EXPECT_EQ(&bank.clip("unknown-a"), &bank.clip("unknown-b"));  // the generic sound
    EXPECT_EQ(desktop::tune_for("bgmusic"), desktop::tune_for("bgmusic"));
}

// The mixer without a sound device: its voices follow the sources and the listener.
class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        // The builder runs at start(0) and again whenever scene 0 is loaded, and each run points
        // music and effects at the new sources. Neither source is playing yet, and effects has no
        // clip of its own because it serves only for one-shots.
        game->set_scene_table({[this](engine::Scene& s) {
            auto& o = s.create("Music");
            music = &o.add<engine::AudioSource>();
            music->clip = "mainmenumusic1";
            music->loop = true;
            auto& b = s.create("Sounds");
            effects = &b.add<engine::AudioSource>();
        }});
        game->start(0);
    }
    // Peak of the next 512 frames, at two floats a frame. Mixing moves the voices on, so each call
    // hears a later stretch of sound than the one before, and calling it repeatedly is how a test
    // lets time pass for the mixer.
    float loudness() {
        std::vector<float> out(2 * 512);
        mixer.mix(out.data(), 512);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::abs(v));
        return peak;
    }
    std::unique_ptr<engine::Engine> game;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;
    // Declared after the engine, so it is destroyed before it.
    desktop::AudioMixer mixer;
};

TEST_F(MixerTest, PlayingSourcesSoundAndStoppedOnesFallSilent) {
    // The mixer learns of changes to the scene through sync, so each step here changes a source,
    // syncs, and only then looks at the voices or the output.
    mixer.sync(*game);
    EXPECT_TRUE(mixer.voices().empty());
    music->play();
    mixer.sync(*game);
    ASSERT_EQ(mixer.voices().size(), 1u);
    EXPECT_TRUE(mixer.voices()[0].loop);
    EXPECT_GT(loudness(), 0.0f);
    music->stop();
    mixer.sync(*game);
    EXPECT_TRUE(mixer.voices().empty());
    EXPECT_EQ(loudness(), 0.0f);
}

TEST_F(MixerTest, OneShotsPlayOnceBesideTheMusic) {
    music->play();
    effects->play_one_shot("ButtonClick", 0.5f);
    mixer.sync(*game);
    EXPECT_EQ(mixer.voices().size(), 2u);
    // A click is shorter than kSampleRate / 5 samples (see the synthesis test), so at its normal
    // speed 20 * 512 = 10240 frames outlast it at any sample rate up to 51200.
    for (int i = 0; i < 20; ++i) loudness();  // 10240 frames: the click is over
    // Finished one-shots have to be gone after this sync; the music loops, so its voice is the one
    // that remains.
    mixer.sync(*game);
    EXPECT_EQ(mixer.voices().size(), 1u);
}

TEST_F(MixerTest, ListenerVolumeAndPauseApply) {
    music->play();
    mixer.sync(*game);
    float full = loudness();
    game->audio().volume = 0.5f;
    mixer.sync(*game);
    // The two peaks come from successive stretches of the tune and need not match exactly, so
    // anything between 0.3 and 0.7 of the full peak passes.
    EXPECT_NEAR(loudness(), full * 0.5f, full * 0.2f);
    game->audio().paused = true;
    mixer.sync(*game);
    EXPECT_EQ(loudness(), 0.0f);
    // Pause is lifted before the volume goes to zero, so that each silence has a single cause.
    game->audio().paused = false;
    game->audio().volume = 0;
    mixer.sync(*game);
    EXPECT_EQ(loudness(), 0.0f);
}

TEST_F(MixerTest, SourceVolumeFollowsAndSceneChangeSilences) {
    music->play();
    mixer.sync(*game);
    music->volume = 0;
    mixer.sync(*game);
    EXPECT_EQ(loudness(), 0.0f);
    // Turning the volume back up is enough to be heard again; no second play() is needed.
    music->volume = 1;
    mixer.sync(*game);
    EXPECT_GT(loudness(), 0.0f);
    // Switching the object off must drop its voice altogether, whereas zero volume above only had
    // to silence the output.
    music->object().set_active(false);
    mixer.sync(*game);
    EXPECT_TRUE(mixer.voices().empty());
    music->object().set_active(true);
    music->play();
    mixer.sync(*game);
    EXPECT_EQ(mixer.voices().size(), 1u);
    game->load_scene(0);
    game->frame(1.0 / 60);  // the scene is rebuilt: its old sources are gone
    mixer.sync(*game);
    EXPECT_TRUE(mixer.voices().empty());
}

// The engine's hum follows the bus the camera watches: higher as it goes faster; and rain that
// falls is heard, as a loop of its own, until it stops.
TEST(MixerScene, EngineNoteRisesWithSpeedAndRainIsHeardWhileItFalls) {
    testing_support::TestEngine game;
    engine::Vehicle* vehicle = nullptr;
    engine::SceneObject* rain = nullptr;
    game.start([&](engine::Scene& s) {
        auto& ground = s.create("Ground");
        // The box is 1 thick and its object sits at -0.5, which puts the surface the bus stands on
        // at y = 0.
        ground.add<engine::BoxCollider>().set_size({400, 1, 400});
        ground.set_position({0, -0.5f, 0});
        auto& bus = content::build_bus(s, 0, "Bus");
        bus.set_position({0, 2, 0});
        bus.set_active(true);
        vehicle = bus.get<engine::Vehicle>();
        auto& hum = bus.add<engine::AudioSource>();
        hum.clip = "bus_engine";
        hum.loop = true;
        hum.play_on_awake = true;
        auto& cam = s.create("Camera");
        cam.tag = "MainCamera";
        auto& view = cam.add<engine::Camera>();
        view.orthographic = false;
        view.main = true;
        rain = &s.create("rain");
        rain->set_active(false);
        rain->add<engine::Effect>(engine::EffectKind::Rain);
    });
    desktop::AudioMixer mixer;
    game.seconds(1);
    mixer.sync(*game);
    // Reads the voices as the last sync left them, so sync first. The -1 for a missing voice makes
    // the check that idle is above 0 also prove that the hum is playing.
    auto engine_rate = [&] {
        for (const auto& v : mixer.voices())
            if (v.clip == "bus_engine") return v.rate;
        return -1.0f;
    };
    const float idle = engine_rate();
    EXPECT_GT(idle, 0);
    // Given once and left in force for the four seconds; the speed check below makes sure the note
    // is compared on a bus that really moves.
    vehicle->drive(engine::DriveSource::Keyboard, {1, 0, 0, false});
    game.seconds(4);
    mixer.sync(*game);
    EXPECT_GT(vehicle->speed_kmh(), 15);
    EXPECT_GT(engine_rate(), idle + 0.3f);

    // The rain object is given an Effect and no AudioSource, so this voice has to come from the
    // effect itself. Asking for loop tells it from a one-shot of the same name.
    auto rain_heard = [&] {
        for (const auto& v : mixer.voices())
            if (v.clip == "rain" && v.loop) return true;
        return false;
    };
    EXPECT_FALSE(rain_heard());
    rain->set_active(true);
    // The scene runs on for two frames after the switch, before the mixer looks at it.
    game.frames(2);
    mixer.sync(*game);
    EXPECT_TRUE(rain_heard());
    rain->set_active(false);
    game.frames(2);
    mixer.sync(*game);
    EXPECT_FALSE(rain_heard());
}

}  // namespace
