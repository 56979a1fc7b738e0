#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Camera;
class Scene;
struct Mesh;
class Material;
class Light;
class MeshRenderer;
class SceneObject;
class RenderWorld;
}  // namespace engine

namespace desktop {

// How much the 3D pass draws: the quality presets' share of it.
struct WorldQuality {
    float draw_distance = 180;  // metres; never past the camera's far distance
    int shadow_map = 0;         // texels per side of the sun's shadow map; 0: no shadows
    float shadow_extent = 70;   // metres of ground the shadow map covers around the view
    bool soft_shadows = false;  // four samples per pixel instead of one
    int lamps = 8;              // lamps lighting the world at once (the nearest), at most 8
    bool vertex_fog = false;  // fog worked out per vertex on small faces: cheaper, a touch rougher
};

// The 3D pass: the scene's render data drawn through its main camera with a depth buffer, before
// the sprites and the UI. The sky material (a gradient from ground through horizon to zenith) or
// the camera's colour behind everything; meshes flat-shaded in their material's colour x tint,
// lit by the sun (the brightest directional light, in its sky's daylight colour, shadowed at the
// better presets), the ambient light (dimmed and tinted by the sky: dusk and night are darker)
// and up to kMaxPointLights lamps, fading into fog towards the draw distance; textures scroll
// with their material's offset; windows glow after dark; rain darkens the light; effects as soft
// particles (rain as streaks). It uses the camera's own view and projection matrices, so what a
// headless test picks is what the window shows.
//
// Speed on a software renderer: meshes that have stood still for a moment are merged, per
// material and per patch of ground, into one buffer drawn with one call (a moving mesh leaves
// its batch; one that keeps moving is never merged again); light from the sun and the sky is
// worked out per vertex (exact for flat faces), lamps and fog per pixel; whatever lies outside
// the view or past the draw distance is skipped.
class WorldRenderer {
  public:
    WorldRenderer();  // out of line: the merged vertices' type is the renderer's own
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Needs a current OpenGL 3.3 core context.
    bool init(std::string& error);

    void set_quality(const WorldQuality& quality) { quality_ = quality; }
    const WorldQuality& quality() const { return quality_; }

    // Draws into the bound framebuffer's current viewport. False when the scene has nothing 3D
    // to draw (the 2D scenes), in which case nothing was touched.
    bool draw(engine::Scene& scene, const engine::Camera& camera);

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

    static constexpr int kMaxPointLights = 8;
    // Frames a mesh must stand still before it is merged into a batch.
    static constexpr int kSettleFrames = 20;
    static constexpr float kBatchCell = 192;    // metres: the patch of ground one batch covers
    static constexpr float kPieceCell = 48;     // metres: the patch one piece of a batch covers
    static constexpr float kFlatHeight = 0.6f;  // metres: lower than this, a mesh lies flat
    // Moving meshes of plain colours with at most this many vertices are merged every frame.
    static constexpr std::size_t kMergedVertices = 256;
    // Metres across: meshes smaller than this may take their fog per vertex (see WorldQuality).
    static constexpr float kVertexFogSize = 40;

  private:
    struct GpuMesh {
        std::weak_ptr<const engine::Mesh> source;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int index_count = 0;
    };
    // Meshes merged into one buffer: those of one patch of ground (or of one moving object, such
    // as a car, whose parts keep their places on it), either of one material or, for plain
    // colours, of any; likewise materials that differ only in colour under one pattern (the
    // walls of a street's houses). The colour then travels with each vertex. Geometry is kept in
    // the space of the anchor, the topmost object above the members, and drawn at the anchor's
    // place. Where a surface comes in the nearest-first order: what stands (buildings, trees, cars)
    // hides most of what lies flat under it (roads, the ground), so it goes first and the flat
    // pixels it hides are never shaded; the biggest flat pieces, mostly hidden, go last.
    enum class Layer { Standing, Flat, Huge };
    // A run of a batch's triangles drawn with one call and culled on its own: the standing
    // members together, flat ones (roads running through many patches) cut per patch.
    struct Piece {
        int first = 0, count = 0;  // indices
        glm::vec3 centre{0};       // bounds in the anchor's space
        float radius = 0;
        Layer layer = Layer::Standing;
        bool small = false;  // of meshes under kVertexFogSize
    };
    struct Batch {
        // None: plain colours merged; a pattern's shared look (in white), or the one material.
        std::shared_ptr<engine::Material> material;
        bool merged = false;  // of many materials: their colours travel with the vertices
        const engine::SceneObject* anchor = nullptr;
        std::vector<const engine::MeshRenderer*> members;
        GpuMesh gpu;
        std::vector<Piece> pieces;
        glm::vec3 centre{0};  // bounds in the anchor's space
        float radius = 0;
        bool dirty = true;
    };

  public:
    struct BatchVertex;
    // An object's pose as a renderer last saw it, to notice a move without working out matrices.
    struct Pose {
        const engine::SceneObject* object;
        engine::Vec3 position;
        engine::Quat rotation;
        engine::Vec3 scale;
    };

  private:
    // A topmost object over renderers, and whether anything at or below it changed this frame.
    struct AnchorWatch {
        engine::Ref<const engine::SceneObject> object;
        long checked = -1, used = -1;  // frames
        bool untouched = false;
    };
    // What a frame reads of a renderer that stands still comes first, within one cache line.
    struct Tracked {
        const engine::MeshRenderer* renderer = nullptr;
        AnchorWatch* watch = nullptr;  // its anchor's, as last worked out
        const engine::SceneObject* anchor = nullptr;
        const engine::Mesh* mesh = nullptr;
        const engine::Material* material = nullptr;
        Batch* batch = nullptr;
        long seen = 0;                 // the last frame it was on
        int still = 0;                 // frames without a change
        int moves = 0;                 // times it left a batch
        bool follows_vehicle = false;  // one of them is a vehicle: its place is worked out anew
        glm::mat4 relative{1};         // in its anchor's space
        std::vector<Pose> poses;       // its object's and parents' below the anchor
    };
    // What a material looked like when its meshes were merged, to notice a repaint, and how it
    // is merged. A plain colour (lit, solid) goes with any other, a pattern with the same
    // pattern laid the same way and glowing the same; a material repainted again and again is
    // left to batches of its own.
    struct Look {
        engine::Color colour, emission;
        std::string texture;
        engine::Vec2 offset, scale;
        bool unlit = false;
        int changes = 0;
        long checked = 0, changed = 0;              // frames
        bool merged = false;                        // its colour travels with the vertices
        std::shared_ptr<engine::Material> pattern;  // a merged pattern's shared look
    };
    using BatchKey = std::tuple<const engine::Material*, const engine::SceneObject*, int, int>;

    struct AnchorPlace {
        long frame = -1;
        glm::mat4 matrix{1}, inverse{1};
    };
    // A piece of a batch or a loose mesh. Items in a row that differ only in their indices (the
    // pieces of one batch) are drawn with one call.
    struct Item {
        const engine::Material* material;
        const GpuMesh* gpu;
        glm::mat4 model;
        float distance;
        int lamps;
        bool batched;
        int first, count;  // indices
        Layer layer;
        bool small = false;  // of meshes under kVertexFogSize
        int variant = 0;     // the mesh shader's
        float group_distance =
            0;  // the nearest of its batch's pieces: a batch's pieces stay together
    };

    const GpuMesh& upload(const std::shared_ptr<const engine::Mesh>& mesh);
    void forget_dead_meshes();
    unsigned texture(const std::string& name);
    void track(engine::Scene& scene, const engine::RenderWorld& world,
               std::vector<const engine::MeshRenderer*>& loose,
               std::vector<glm::mat4>& loose_matrices);
    AnchorWatch& watch(const engine::SceneObject& anchor);
    bool untouched(AnchorWatch& w, std::uint64_t since);
    const Look& look(const engine::Material& m);
    const AnchorPlace& anchor_place(const engine::SceneObject* anchor);
    const glm::mat4& anchor_matrix(const engine::SceneObject* anchor) {
        return anchor_place(anchor).matrix;
    }
    void rebuild(Batch& batch);
    void draw_shadow_map(const std::vector<const engine::MeshRenderer*>& loose,
                         const std::vector<glm::mat4>& loose_matrices, const glm::mat4& light_vp);
    void draw_sky(const engine::Scene& scene, const glm::mat4& inverse_view_projection,
                  glm::vec3 sun_direction, glm::vec3 sun_colour);
    void draw_particles(engine::Scene& scene, const glm::mat4& view, const glm::mat4& projection,
                        glm::vec3 eye, float fog_start, float fog_end, glm::vec3 fog_colour);

    unsigned sky_program_ = 0, particle_program_ = 0, shadow_program_ = 0;
    unsigned sky_vao_ = 0;
    unsigned particle_vao_ = 0, particle_vbo_ = 0;
    unsigned shadow_fbo_ = 0, shadow_texture_ = 0;
    int shadow_size_ = 0;
    std::map<const engine::Mesh*, GpuMesh> meshes_;
    std::map<std::string, unsigned> textures_;
    std::unordered_map<const engine::MeshRenderer*, Tracked> tracked_;
    std::vector<Tracked*> order_;  // by the renderers' order last frame
    std::unordered_map<const engine::SceneObject*, AnchorWatch> watches_;
    // The last look at the scene's change stamps.
    const engine::Scene* stamped_scene_ = nullptr;
    std::uint64_t changes_seen_ = 0, scene_frames_ = 0;
    std::map<BatchKey, std::unique_ptr<Batch>> batches_;
    std::unordered_map<const engine::Material*, Look> looks_;
    // The shared looks of merged patterns, by pattern, offset, scale and glow.
    std::map<std::tuple<std::string, float, float, float, float, float, float, float>,
             std::shared_ptr<engine::Material>>
        patterns_;
    std::unordered_map<const engine::SceneObject*, AnchorPlace> anchors_;
    long frame_ = 0;
    // The frame's lists, kept so that a frame allocates nothing once the scene is known.
    std::vector<const engine::MeshRenderer*> loose_;
    std::vector<glm::mat4> loose_matrices_;
    std::vector<Item> opaque_, clear_;
    // The small moving meshes merged this frame (see draw), and where their items are.
    GpuMesh frame_gpu_;
    std::vector<BatchVertex> frame_vertices_;
    std::vector<std::uint32_t> frame_indices_;
    std::vector<std::size_t> merged_;
    std::vector<int> run_counts_;  // a multi-draw's index counts and offsets
    std::vector<const void*> run_offsets_;
    std::vector<engine::Light*> lamps_;
    struct MeshUniforms {
        int model, normal_matrix, view_projection, colour, emission, unlit, textured, pattern,
            tex_offset, tex_scale, sun_direction, sun_colour, ambient, point_count, point_mask,
            point_position, point_colour, point_direction, point_cone, eye, fog_colour, fog_start,
            fog_end, pane_glow, shadow_map, shadow_vp, shadow_mode, shadow_texel, fog_ray,
            fog_depth, fog_curve;
    };
    // The mesh shader's variants, by the sum of the kinds below.
    static constexpr int kTextured = 1, kLamps = 2, kShadows = 4, kBatched = 8, kVertexFog = 16;
    struct MeshProgram {
        unsigned id = 0;
        MeshUniforms u{};
        long frame = -1;  // the frame its per-frame uniforms were last set in
    };
    std::array<MeshProgram, 32> mesh_programs_{};
    struct SkyUniforms {
        int inverse_view_projection, zenith, horizon, ground, sun_direction, sun_colour;
    } su_{};
    struct ParticleUniforms {
        int view_projection, eye, fog_colour, fog_start, fog_end;
    } pu_{};
    int shadow_mvp_ = -1;
    WorldQuality quality_;
    Stats stats_;
    bool ready_ = false;
};

}  // namespace desktop
