#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {
class Camera;
class Scene;
struct Mesh;
class Material;
}  // namespace engine

namespace desktop {

// The 3D pass: the scene's render data drawn through its main camera with a depth buffer, before
// the sprites and the UI. The sky material (a gradient from ground through horizon to zenith) or
// the camera's colour behind everything; meshes flat-shaded in their material's colour x tint,
// lit by the sun (the brightest directional light), the ambient light and up to
// kMaxPointLights lamps, fading into fog towards the camera's far distance; textures scroll with
// their material's offset; effects as soft particles (rain as streaks). It uses the camera's own
// view and projection matrices, so what a headless test picks is what the window shows.
class WorldRenderer {
  public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Needs a current OpenGL 3.3 core context.
    bool init(std::string& error);

    // Draws into the bound framebuffer's current viewport. False when the scene has nothing 3D
    // to draw (the 2D scenes), in which case nothing was touched.
    bool draw(engine::Scene& scene, const engine::Camera& camera);

    struct Stats {
        int draw_calls = 0;
        int meshes = 0;     // renderers drawn
        int culled = 0;     // renderers outside the view or past the far distance
        int particles = 0;  // effect particles drawn
    };
    const Stats& last_frame() const { return stats_; }

    static constexpr int kMaxPointLights = 8;

  private:
    struct GpuMesh {
        std::weak_ptr<const engine::Mesh> source;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int index_count = 0;
    };
    const GpuMesh& upload(const std::shared_ptr<const engine::Mesh>& mesh);
    void forget_dead_meshes();
    unsigned texture(const std::string& name);
    void draw_sky(const engine::Scene& scene, const glm::mat4& inverse_view_projection);
    void draw_particles(engine::Scene& scene, const glm::mat4& view, const glm::mat4& projection,
                        glm::vec3 eye, float fog_start, float fog_end, glm::vec3 fog_colour);

    unsigned mesh_program_ = 0, sky_program_ = 0, particle_program_ = 0;
    unsigned sky_vao_ = 0;
    unsigned particle_vao_ = 0, particle_vbo_ = 0;
    std::map<const engine::Mesh*, GpuMesh> meshes_;
    std::map<std::string, unsigned> textures_;
    struct MeshUniforms {
        int model, normal_matrix, view_projection, colour, emission, unlit, textured, pattern,
            tex_offset, tex_scale, sun_direction, sun_colour, ambient, point_count, point_mask,
            point_position, point_colour, point_direction, point_cone, eye, fog_colour, fog_start,
            fog_end;
    } mu_{};
    struct SkyUniforms {
        int inverse_view_projection, zenith, horizon, ground, sun_direction, sun_colour;
    } su_{};
    struct ParticleUniforms {
        int view_projection, eye, fog_colour, fog_start, fog_end;
    } pu_{};
    Stats stats_;
    bool ready_ = false;
};

}  // namespace desktop
