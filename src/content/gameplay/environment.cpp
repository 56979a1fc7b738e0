#include "content/gameplay/stage.h"
#include "platform/core/audio.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace content::gameplay {

namespace {

using engine::Color;

// Keeps weather over whoever is watching: the rain and snow are drawn around the camera that
// shows the world, so they fall wherever the player goes without filling the whole city.
class FollowView : public engine::Component {
  public:
    float height = 14;

  protected:
    void late_update() override {
        if (auto* cam = engine::main_camera(scene())) {
            engine::Vec3 p = cam->object().position();
            object().set_position({p.x, p.y + height, p.z});
        }
    }
};

}  // namespace

void LightsWith::update() {
    // A switched-off parent of the group counts as off too, and so does a missing group.
    const bool on = lights && lights->active_in_hierarchy();
    for (auto& o : objects)
        if (o && o->active_self() != on) o->set_active(on);
}

namespace {

engine::SceneObject& weather(engine::Scene& s, const char* name, engine::EffectStyle style) {
    auto& o = s.create(name);
    o.set_active(false);
    o.add<engine::Effect>().style = style;
    o.add<FollowView>();
    return o;
}

}  // namespace

void build_environment(Stage& st) {
    auto& s = st.scene;
    auto& gm = st.gm;

    auto& sun = s.create("daylight");
    sun.set_euler({50, 30, 0});
    auto& sun_light = sun.add<engine::Light>();
    sun_light.kind = engine::LightKind::Directional;
    sun_light.intensity = 1.1f;
    sun_light.shadows = true;
    gm.daylight = sun;

    // Evening and night: a low moon and the street lamps the city hangs under this group.
    auto& lights = s.create("lights");
    lights.set_active(false);
    auto& moon = s.create("Moonlight", &lights);
    moon.set_euler({35, -60, 0});
    auto& moon_light = moon.add<engine::Light>();
    moon_light.kind = engine::LightKind::Directional;
    moon_light.color = Color::rgb(0x8FA6D8);
    moon_light.intensity = 0.35f;
    gm.lights = lights;
    s.create("StreetLightSwitch").add<LightsWith>().lights = lights;

    engine::EffectStyle rain = engine::style_of(engine::EffectKind::Rain);
    // Dense round the camera, where a player sees streaks, and falling from the cloud 14 m over
    // the camera past it to the ground.
    rain.emit_extent = {15, 1, 15};
    rain.rate = 1200;
    rain.lifetime = 1.35f;
    gm.rain = weather(s, "rain", rain);

    engine::EffectStyle snow = engine::style_of(engine::EffectKind::Rain);
    snow.emit_extent = {30, 1, 30};
    snow.rate = 300;
    snow.velocity = {0, -1.5f, 0};
    snow.spread = 0.6f;
    snow.gravity = 0;
    snow.lifetime = 9;
    snow.start_size = snow.end_size = 0.12f;
    snow.start_color = snow.end_color = Color::rgb(0xF4F8FF, 0.9f);
    gm.snow = weather(s, "snow", snow);

    gm.morning = engine::sky_material("morning", Color::rgb(0x5B9BE0), Color::rgb(0xCFE6F7),
                                      Color::rgb(0x6E7B6A), Color::rgb(0xFFF3DC));
    gm.evening = engine::sky_material("evening", Color::rgb(0x3A3F7A), Color::rgb(0xF29B5B),
                                      Color::rgb(0x4A4038), Color::rgb(0xF7B27A));
    gm.night = engine::sky_material("night", Color::rgb(0x070B1E), Color::rgb(0x1C2440),
                                    Color::rgb(0x0E0F14), Color::rgb(0x8FA6D8));
    engine::render_world(s).sky = gm.morning;

    auto& music = s.create("bgmusic");
    auto& source = music.add<engine::AudioSource>();
    source.clip = "gameplay_music";
    source.loop = true;
    source.play_on_awake = true;
    source.volume = 0;  // the start sets it from the stored music setting
    gm.bgmusic = source;
}

}  // namespace content::gameplay
