#pragma once

#include <array>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world_draw/draw_list.h"
#include "world_draw/frame_lighting.h"
#include "world_draw/particle_quads.h"
#include "world_draw/world_batcher.h"
#include "world_draw/world_quality.h"

namespace engine {
class Camera;
class Scene;
struct Mesh;
}  // namespace engine

namespace desktop {

using world_draw::WorldQuality;

// The 3D pass in OpenGL 3.3: the scene's render data drawn through its main camera with a depth
// buffer, before the sprites and the UI. The sky material (a gradient from ground through
// horizon to zenith) or the camera's colour behind everything; meshes flat-shaded in their
// material's colour x tint, lit by the sun (the brightest directional light, in its sky's
// daylight colour, shadowed at the better presets), the ambient light (dimmed and tinted by the
// sky: dusk and night are darker) and up to kMaxPointLights lamps, fading into fog towards the
// draw distance; textures scroll with their material's offset; windows glow after dark; rain
// darkens the light; effects as soft particles (rain as streaks). It uses the camera's own view
// and projection matrices, so what a headless test picks is what the window shows.
//
// The work that needs no GL is world_draw's: the frame's light and fog (frame_lighting.h), the
// batches of what stands still (world_batcher.h), the draw list (draw_list.h) and the particles'
// quads. This class uploads what they made and submits it.
//
// Speed on a software renderer: meshes that have stood still for a moment are merged, per
// material and per patch of ground, into one buffer drawn with one call (a moving mesh leaves
// its batch; one that keeps moving is never merged again); light from the sun and the sky is
// worked out per vertex (exact for flat faces), lamps and fog per pixel; whatever lies outside
// the view or past the draw distance is skipped.
class WorldRenderer final : world_draw::MeshUploads {
  public:
    WorldRenderer();
    ~WorldRenderer() override;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Needs a current OpenGL 3.3 core context.
    bool init(std::string& error);

    // Links one more of the mesh shader's variants that the quality in use can draw, ahead of
    // its first use; false once there is none left to link.
    bool warm_up();
    // Why a shader variant did not build (its meshes are left out), or empty.
    const std::string& error() const { return error_; }

    void set_quality(const WorldQuality& quality) { quality_ = quality; }
    const WorldQuality& quality() const { return quality_; }

    // Draws into the bound framebuffer's current viewport. False when the scene has nothing 3D
    // to draw (the 2D scenes), in which case nothing was touched.
    bool draw(engine::Scene& scene, const engine::Camera& camera);
    // A second, small view in the same frame (a mirror): drawn as `draw` does, leaving the main
    // view's figures as last_frame().
    bool draw_overlay(engine::Scene& scene, const engine::Camera& camera);

    struct Stats {
        int draw_calls = 0;
        int meshes = 0;     // renderers drawn (alone or in a batch)
        int culled = 0;     // renderers outside the view or past the draw distance
        int batches = 0;    // merged batches drawn
        int particles = 0;  // effect particles drawn
        int triangles = 0;  // in the main view
        bool shadows = false;
    };
    const Stats& last_frame() const { return stats_; }

    static constexpr int kMaxPointLights = world_draw::kMaxPointLights;

  private:
    using MeshBuffers = world_draw::MeshBuffers;
    const MeshBuffers& buffers(const std::shared_ptr<const engine::Mesh>& mesh) override;
    void upload_batches();
    void forget_dead_meshes();
    unsigned texture(const std::string& name);
    void draw_shadow_map(const world_draw::FrameLighting& light);
    void draw_items(const std::vector<world_draw::DrawItem>& items,
                    const world_draw::FrameView& view, const world_draw::FrameLighting& light);
    void draw_sky(const glm::mat4& inverse_view_projection, const world_draw::FrameLighting& light);
    void draw_particles(engine::Scene& scene, const world_draw::FrameView& view,
                        const world_draw::FrameLighting& light);

    unsigned sky_program_ = 0, particle_program_ = 0, shadow_program_ = 0;
    unsigned sky_vao_ = 0;
    unsigned particle_vao_ = 0, particle_vbo_ = 0;
    unsigned shadow_fbo_ = 0, shadow_texture_ = 0;
    int shadow_size_ = 0;
    std::map<const engine::Mesh*, MeshBuffers> meshes_;
    std::map<std::string, unsigned> textures_;
    world_draw::WorldBatcher batcher_;
    world_draw::DrawList list_;
    std::vector<world_draw::ParticleVertex> blended_, glowing_;
    std::vector<int> run_counts_;  // a multi-draw's index counts and offsets
    std::vector<const void*> run_offsets_;
    struct MeshUniforms {
        int model, normal_matrix, view_projection, colour, emission, unlit, pattern, tex_offset,
            tex_scale, sun_direction, sun_colour, ambient, point_count, point_position,
            point_colour, point_direction, point_cone, eye, fog_colour, pane_glow, shadow_map,
            shadow_vp, shadow_mode, shadow_texel, fog_ray, fog_depth, fog_curve, wet, sheen,
            eye_height;
    };
    struct MeshProgram {
        unsigned id = 0;
        MeshUniforms u{};
        long frame = -1;  // the frame its per-frame uniforms were last set in
        bool failed = false;
    };
    // The variant linked on first use; null when it does not build (the reason in `error`).
    MeshProgram* mesh_program(int variant, std::string& error);
    std::array<MeshProgram, world_draw::kMeshVariants> mesh_programs_{};
    std::string error_;
    // What the submission has bound, across the runs of a frame.
    struct Bound {
        unsigned texture = ~0u;
        const engine::Material* material = nullptr;
        const MeshProgram* program = nullptr;
        int lamps = -1;
        unsigned front_face = 0;
        const glm::mat4* model = nullptr;
        unsigned vao = 0;
        float wet = -1;
    } bound_;
    struct SkyUniforms {
        int inverse_view_projection, zenith, horizon, ground, sun_direction, sun_colour;
    } su_{};
    struct ParticleUniforms {
        int view_projection, eye, fog_colour, fog_start, fog_end;
    } pu_{};
    int shadow_mvp_ = -1;
    WorldQuality quality_;
    bool mirrored_view_ = false;  // the view drawn now is a mirror's
    Stats stats_;
    bool ready_ = false;
};

}  // namespace desktop
