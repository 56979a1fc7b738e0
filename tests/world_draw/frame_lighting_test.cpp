// The frame's light and fog as the sky, the rain, the lamps and the preset set them up, and the
// effect particles' quads.
#include "world_draw/frame_lighting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"
#include "support/test_engine.h"
#include "world_draw/particle_quads.h"
#include "world_draw/shader_preamble.h"
#include "world_shaders.h"

namespace {

using engine::Color;
using namespace world_draw;

// One weather to light. There is no night flag: darkness comes from the colours alone, while rain
// is an effect added to the scene.
struct Sky {
    const char* what;
    Color zenith, horizon, sun;
    bool rain;
};

// particles counts drops but streaks counts vertices, six to a drop's quad.
struct Lit {
    FrameLighting light;
    int particles = 0, streaks = 0;
};

// A camera over a street with a sun, six lamps at 10 m steps ahead and, if asked, rain.
Lit light_street(const Sky& sky, WorldQuality quality) {
    // Each call builds its own engine, so no sky, lamp or drop carries over from one case to the
    // next.
    testing_support::TestEngine engine;
    engine::Camera* camera = nullptr;
    engine.start([&](engine::Scene& s) {
        auto& cam = s.create("Main Camera");
        camera = &cam.add<engine::Camera>();
        camera->orthographic = false;
        camera->clear = engine::CameraClear::Sky;
        auto& sun = s.create("sun");
        sun.set_euler({50, 30, 0});
        sun.add<engine::Light>().shadows = true;
        engine::render_world(s).sky =
            engine::sky_material(sky.what, sky.zenith, sky.horizon, Color::rgb(0x506040), sky.sun);
        for (int i = 0; i < 6; ++i) {
            auto& lamp = s.create("lamp " + std::to_string(i));
            lamp.set_local_position({0, 5, 10.0f * static_cast<float>(i + 1)});
            auto& l = lamp.add<engine::Light>();
            l.kind = engine::LightKind::Point;
            l.range = 8;
        }
        if (sky.rain) {
            auto& rain = s.create("rain", &cam);
            rain.add<engine::Effect>(engine::EffectKind::Rain).play();
        }
    });
    // Half a second of frames gives the rain time to put drops in the air before they are counted.
    engine.frames(30);
    const engine::RenderWorld& world = engine::render_world(engine->scene());
    const FrameView view = frame_view(world, *camera, {0, 0, 1280, 720});
    Lit lit;
    lit.light = light_frame(world, *camera, view, quality);
    std::vector<ParticleVertex> blended, glowing;
    lit.particles = particle_quads(world, view.view, view.eye, blended, glowing);
    for (const ParticleVertex& v : blended) lit.streaks += v.streak > 0.5f;
    // Checked here so that it covers each scene lit: rain belongs in the blended list, not among
    // the glowing quads.
    EXPECT_TRUE(glowing.empty());
    return lit;
}

const Sky kDay{"day", Color::rgb(0x2a6cc8), Color::rgb(0xc8dcf0), Color::rgb(0xfff4e0), false};
// Same colours as kDay, so a difference between the two results comes from the rain alone.
const Sky kRain{"rain", Color::rgb(0x2a6cc8), Color::rgb(0xc8dcf0), Color::rgb(0xfff4e0), true};
const Sky kNight{"night", Color::rgb(0x050a20), Color::rgb(0x102040), Color::rgb(0x040608), false};

TEST(FrameLighting, RainAndNightDarkenTheWorld) {
    WorldQuality low;
    const Lit day = light_street(kDay, low), rain = light_street(kRain, low),
              night = light_street(kNight, low);
    EXPECT_FALSE(day.light.raining);
    EXPECT_TRUE(rain.light.raining);
    EXPECT_LT(rain.light.sun_colour.g, day.light.sun_colour.g * 0.6f);
    EXPECT_LT(rain.light.ambient.g, day.light.ambient.g);
    EXPECT_LT(rain.light.fog_start, day.light.fog_start) << "rain closes the view in";
    EXPECT_LT(night.light.ambient.g, day.light.ambient.g * 0.5f);
    EXPECT_EQ(day.light.pane_glow, glm::vec3(0)) << "no lit windows by day";
    // An overcast sky in the rain: greyer and darker overhead; the roads wet.
    auto spread = [](glm::vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    // The spread is the gap between a colour's strongest and weakest channel, 0 for pure grey. The
    // zenith handed in, 0x2a6cc8, has 200 - 42 = 158 of 255; rain must leave less than half of the
    // day's spread.
    EXPECT_LT(spread(rain.light.sky_zenith), spread(day.light.sky_zenith) / 2);
    EXPECT_LT(rain.light.sky_zenith.b, day.light.sky_zenith.b);
    EXPECT_EQ(day.light.wet, 0);
    EXPECT_GT(rain.light.wet, 0);
    EXPECT_EQ(day.particles, 0);
    EXPECT_GT(rain.particles, 0);
    // Two triangles make each drop's quad and every vertex must carry the streak mark, so 100
    // drops would give 600.
    EXPECT_EQ(rain.streaks, rain.particles * 6) << "rain falls as streaks";
}

TEST(FrameLighting, ThePresetPicksLampsAndShadows) {
    struct Case {
        const char* what;
        int lamps, shadow_map;
        const Sky* sky;
        int lit_lamps;
        bool shadows;
    };
    // Six lamps stand in the street, so lit_lamps is the smaller of the preset's cap and 6.
    // Shadows need both a shadow map and a bright enough sun: 1024 gives them by day but not under
    // kNight's near-black one.
    const Case cases[] = {
        {"low", 8, 0, &kDay, 6, false},
        {"three lamps", 3, 0, &kDay, 3, false},
        {"shadows by day", 8, 1024, &kDay, 6, true},
        {"no shadows at night", 8, 1024, &kNight, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldQuality q;
        q.lamps = c.lamps;
        q.shadow_map = c.shadow_map;
        const FrameLighting light = light_street(*c.sky, q).light;
        EXPECT_EQ(light.lamps.count, c.lit_lamps);
        // The nearest lamps light the frame: the first is 10 m ahead.
        EXPECT_FLOAT_EQ(light.lamps.position[0].z, 10);
        // The first lamp hangs 5 m above this point, inside its range of 8. The next, 10 m further
        // on, is about 11.2 m away, out of reach even with the 1 added.
        EXPECT_EQ(light.lamps.reaching({0, 0, 10}, 1), 1) << "only the lamp above";
        EXPECT_EQ(light.shadows, c.shadows);
        EXPECT_EQ(light.shadow_mode, c.shadows ? 1 : 0);
    }
}

// GLSL allows only comments and white space before #version, so the defines must go after it and
// the shader bodies must not bring one of their own.
TEST(ShaderSources, EachFlavourPutsItsVersionFirstOnce) {
    const char* const sources[] = {world_shaders::mesh_vert,     world_shaders::mesh_frag,
                                   world_shaders::sky_vert,      world_shaders::sky_frag,
                                   world_shaders::particle_vert, world_shaders::particle_frag,
                                   world_shaders::shadow_vert,   world_shaders::shadow_frag};
    for (GlFlavour flavour : {GlFlavour::Desktop33, GlFlavour::Gles30}) {
        for (const char* body : sources) {
            const std::string text = shader_source(flavour, "#define LAMPS 1\n", body);
            // With position 0, rfind can match only at the very start, which makes this a
            // starts-with test; the next search begins at 1 to step past that match.
            EXPECT_EQ(text.rfind("#version", 0), 0u);
            EXPECT_EQ(text.find("#version", 1), std::string::npos) << body;
            EXPECT_NE(text.find("void main()"), std::string::npos);
        }
    }
    // GLSL ES sets no default float precision for fragment shaders, so one that declares floats
    // without a precision would not compile.
    EXPECT_NE(shader_preamble(GlFlavour::Gles30).find("precision highp float;"), std::string::npos);
}

}  // namespace
