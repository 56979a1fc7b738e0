#pragma once

#include <array>
#include <glm/glm.hpp>

#include "world_draw/world_quality.h"

namespace engine {
class Camera;
class RenderWorld;
}  // namespace engine

namespace world_draw {

constexpr int kMaxPointLights = 8;

// Where the camera looks from, for one frame into a viewport (x, y, width, height in pixels).
struct FrameView {
    glm::mat4 view{1}, projection{1}, view_projection{1};
    glm::vec3 eye{0}, forward{0, 0, 1};
    std::array<int, 4> viewport{0, 0, 1, 1};
    bool orthographic = false;
    bool sky = false;  // the sky is drawn behind everything (else the camera's colour)
};
FrameView frame_view(const engine::RenderWorld& world, const engine::Camera& camera,
                     std::array<int, 4> viewport);

// The lamps lighting the frame, nearest the camera first.
struct Lamps {
    int count = 0;
    std::array<glm::vec4, kMaxPointLights> position{};  // xyz, range
    std::array<glm::vec3, kMaxPointLights> colour{};    // colour x intensity
    std::array<glm::vec3, kMaxPointLights> direction{};
    std::array<float, kMaxPointLights> cone{};  // cosine of a spot's half angle; -2 all round
    // The lamps (a bit each, by their place above) whose light reaches a sphere.
    int reaching(glm::vec3 centre, float radius) const;
};

// The frame's light and fog, as the mesh shaders take them.
struct FrameLighting {
    bool raining = false;
    // Nothing is drawn past it; the fog reaches its full colour there.
    float draw_distance = 1;
    float fog_start = 1e9f, fog_end = 1e9f;
    glm::vec3 fog_colour{0};
    // The fog's distance per pixel from its place on the screen and its depth (see mesh.frag).
    glm::vec4 fog_ray{0};
    glm::vec3 fog_depth{1, 0, 0};
    glm::vec2 fog_curve{0};
    glm::vec3 sun_direction{0, -1, 0};
    glm::vec3 sun_colour{0};  // as it lights the world (dimmed in rain)
    glm::vec3 sky_sun{0};     // as the sky shows it
    glm::vec3 ambient{0};
    float daylight = 0;  // the brightest of the sun's channels
    // The sky as drawn: the sky material's, under rain an overcast grey, darker overhead.
    glm::vec3 sky_zenith{0}, sky_horizon{0}, sky_ground{0};
    // Rain wets what lies flat: darker, with a sheen of the sky towards the horizon.
    float wet = 0;
    glm::vec3 sheen{0};
    glm::vec3 pane_glow{0};  // lit windows after dark
    float dark = 0;          // how far after dark: 0 by day, 1 at night (halos glow by it)
    bool shadows = false;
    glm::mat4 shadow_vp{0};  // the sun's view of the ground around what the camera looks at
    int shadow_mode = 0;     // 0 none, 1 one sample, 2 four
    float shadow_texel = 0;
    Lamps lamps;
};

// Sets up the frame's light and fog: the sun in its sky's daylight colour, the ambient dimmed
// and tinted by the sky (dusk and night darken the scene), rain darkening both, greying the sky,
// closing the fog in and wetting the roads, windows glowing after dark, the nearest lamps the
// preset allows, and the sun's shadow view where the preset has shadows.
FrameLighting light_frame(const engine::RenderWorld& world, const engine::Camera& camera,
                          const FrameView& view, const WorldQuality& quality);

}  // namespace world_draw
