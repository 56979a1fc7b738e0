#include "world_draw/frame_lighting.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/glm_bridge.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"

namespace world_draw {

namespace {

glm::vec3 rgb(engine::Color c) {
    return {c.r, c.g, c.b};
}

float brightest(glm::vec3 c) {
    return std::max({c.r, c.g, c.b});
}

}  // namespace

FrameView frame_view(const engine::RenderWorld& world, const engine::Camera& camera,
                     std::array<int, 4> viewport) {
    FrameView v;
    v.viewport = viewport;
    const float aspect = viewport[3] > 0
                             ? static_cast<float>(viewport[2]) / static_cast<float>(viewport[3])
                             : camera.aspect();
    v.view = camera.view_matrix();
    v.projection = camera.projection_matrix(aspect);
    v.view_projection = v.projection * v.view;
    v.eye = engine::to_glm(camera.object().position());
    v.forward = glm::normalize(engine::to_glm(camera.object().rotation() * engine::Vec3{0, 0, 1}));
    v.orthographic = camera.orthographic;
    v.sky = world.sky && camera.clear == engine::CameraClear::Sky;
    return v;
}

int Lamps::reaching(glm::vec3 centre, float radius) const {
    int reached = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec4& p = position[static_cast<std::size_t>(i)];
        if (glm::length(glm::vec3(p) - centre) < radius + p.w) reached |= 1 << i;
    }
    return reached;
}

FrameLighting light_frame(const engine::RenderWorld& world, const engine::Camera& camera,
                          const FrameView& view, const WorldQuality& quality) {
    FrameLighting f;
    for (const engine::Effect* fx : world.effects())
        if (fx->style.kind == engine::EffectKind::Rain && fx->emitting()) f.raining = true;

    // Rain: a heavier, greyer sky lets less light through and closes the view in. Nothing is
    // drawn past the preset's draw distance; the fog reaches its full colour there, so nothing
    // pops in or out at the edge.
    f.draw_distance = std::min(camera.far_clip, std::max(quality.draw_distance, 1.0f));
    if (camera.orthographic) f.draw_distance = camera.far_clip;
    f.fog_end = world.fog.enabled ? f.draw_distance : 1e9f;
    const float fog_fraction = std::clamp(world.fog.start, 0.0f, 1.0f) * (f.raining ? 0.6f : 1.0f);
    f.fog_start = world.fog.enabled ? f.draw_distance * fog_fraction : 1e9f;
    // Fog takes the sky's horizon, or the camera's flat colour when no sky is drawn.
    engine::Color fog = world.fog_color();
    if (world.fog.use_sky_color && !view.sky) fog = camera.background;
    f.fog_colour = rgb(fog);
    // Rain: an overcast sky, grey at the horizon (the fog's colour) and darker overhead.
    auto overcast = [](glm::vec3 c, float dim, float amount) {
        return glm::mix(c, glm::vec3(brightest(c) * dim), amount);
    };
    if (f.raining) f.fog_colour = overcast(f.fog_colour, 0.7f, 0.6f);
    if (world.sky) {
        f.sky_zenith = rgb(world.sky->color);
        f.sky_horizon = rgb(world.sky->get_color("_HorizonColor"));
        f.sky_ground = rgb(world.sky->get_color("_GroundColor"));
        if (f.raining) {
            f.sky_zenith = overcast(glm::mix(f.sky_zenith, f.sky_horizon, 0.3f), 0.5f, 0.85f);
            f.sky_horizon = overcast(f.sky_horizon, 0.7f, 0.6f);
            f.sky_ground = overcast(f.sky_ground, 0.6f, 0.5f);
        }
    }
    if (f.raining) {
        f.wet = 1;
        f.sheen = f.sky_horizon == glm::vec3(0) ? f.fog_colour : f.sky_horizon;
    }

    // The sun in its sky's daylight colour; the ambient dimmed and tinted by the sky, so that a
    // dusk or night sky darkens the whole scene with it.
    const engine::Light* sun = world.sun();
    if (sun) {
        f.sun_direction = glm::normalize(engine::to_glm(sun->direction()));
        glm::vec3 tone = world.sky && world.sky->has_color("_SunColor")
                             ? rgb(world.sky->get_color("_SunColor"))
                             : rgb(sun->color);
        f.sun_colour = tone * sun->intensity;
    }
    f.sky_sun = f.sun_colour;
    f.ambient = rgb(world.ambient);
    if (world.sky) {
        glm::vec3 mid = (rgb(world.sky->color) + rgb(world.sky->get_color("_HorizonColor"))) * 0.5f;
        float luma = glm::dot(mid, glm::vec3(0.3f, 0.55f, 0.15f));
        float strength = std::clamp(luma / 0.7f, 0.2f, 1.1f);
        glm::vec3 tint = glm::mix(glm::vec3(1), mid / std::max(brightest(mid), 1e-3f), 0.35f);
        f.ambient *= strength * tint;
    }
    if (f.raining) {
        f.sun_colour *= 0.45f;
        f.ambient *= 0.8f;
    }
    // After dark the windows' panes glow, as rooms are lit.
    f.daylight = sun ? brightest(f.sun_colour) : 0.0f;
    f.dark = std::clamp((0.6f - f.daylight) / 0.35f, 0.0f, 1.0f);
    f.pane_glow = glm::vec3(1.0f, 0.8f, 0.45f) * (0.75f * f.dark);

    // The sun's shadow map: an orthographic view from the sun over the ground around what the
    // camera looks at, snapped to whole texels so the shadows' edges hold still as it moves.
    f.shadows =
        quality.shadow_map > 0 && sun && sun->shadows && f.daylight > 0.05f && !camera.orthographic;
    if (f.shadows) {
        const float half = std::max(quality.shadow_extent, 10.0f) / 2;
        const glm::vec3 sun_dir = f.sun_direction;
        glm::vec3 focus = view.eye + glm::vec3(view.forward.x, 0, view.forward.z) * (half * 0.7f);
        glm::vec3 up = std::abs(sun_dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 light_view = glm::lookAt(glm::vec3(0), sun_dir, up);
        glm::vec3 p = glm::vec3(light_view * glm::vec4(focus, 1));
        const float texel = 2 * half / static_cast<float>(quality.shadow_map);
        p.x = std::floor(p.x / texel) * texel;
        p.y = std::floor(p.y / texel) * texel;
        glm::mat4 light_projection =
            glm::ortho(p.x - half, p.x + half, p.y - half, p.y + half, -p.z - 300, -p.z + 300);
        f.shadow_vp = light_projection * light_view;
        f.shadow_mode = quality.soft_shadows ? 2 : 1;
        f.shadow_texel = 1.0f / static_cast<float>(quality.shadow_map);
    }

    // The lamps nearest the camera.
    std::vector<const engine::Light*> lamps;
    for (const engine::Light* l : world.lights())
        if (l->kind != engine::LightKind::Directional && l->intensity > 0) lamps.push_back(l);
    auto distance_to_eye = [&](const engine::Light* l) {
        return glm::length(engine::to_glm(l->object().position()) - view.eye) - l->range;
    };
    std::stable_sort(lamps.begin(), lamps.end(),
                     [&](auto* a, auto* b) { return distance_to_eye(a) < distance_to_eye(b); });
    const auto lamp_limit = static_cast<std::size_t>(std::clamp(quality.lamps, 0, kMaxPointLights));
    if (lamps.size() > lamp_limit) lamps.resize(lamp_limit);
    f.lamps.count = static_cast<int>(lamps.size());
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        const engine::Light& l = *lamps[i];
        f.lamps.position[i] =
            glm::vec4(engine::to_glm(l.object().position()), std::max(l.range, 0.01f));
        f.lamps.colour[i] = rgb(l.color) * l.intensity;
        f.lamps.direction[i] = engine::to_glm(l.direction());
        f.lamps.cone[i] = l.kind == engine::LightKind::Spot
                              ? std::cos(glm::radians(std::clamp(l.spot_angle, 1.0f, 179.0f) / 2))
                              : -2.0f;
    }

    // The fog's distance worked out per pixel from its screen place and depth (see mesh.frag).
    if (camera.orthographic) {
        f.fog_depth = {0, camera.far_clip - camera.near_clip, camera.near_clip};
    } else {
        const float vx = static_cast<float>(view.viewport[0]);
        const float vy = static_cast<float>(view.viewport[1]);
        const float vw = static_cast<float>(std::max(view.viewport[2], 1));
        const float vh = static_cast<float>(std::max(view.viewport[3], 1));
        const glm::mat4& projection = view.projection;
        const float p00 = projection[0][0], p11 = projection[1][1];
        f.fog_ray = {2 / (vw * p00), 2 / (vh * p11), (projection[2][0] - 1 - 2 * vx / vw) / p00,
                     (projection[2][1] - 1 - 2 * vy / vh) / p11};
    }
    const float fog_span = std::max(f.fog_end - f.fog_start, 1e-3f);
    f.fog_curve = glm::vec2(1 / fog_span, -f.fog_start / fog_span);
    return f;
}

}  // namespace world_draw
