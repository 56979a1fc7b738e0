#pragma once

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
#include "platform/render/mesh.h"

namespace engine {
class Scene;
class Material;
class MeshRenderer;
class SceneObject;
class RenderWorld;
}  // namespace engine

namespace world_draw {

// A mesh's buffers as the GL side made them (names only: nothing here calls GL).
struct MeshBuffers {
    std::weak_ptr<const engine::Mesh> source;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
};

// A merged batch's vertex: a mesh vertex with its material's colour and light.
struct BatchVertex {
    engine::Mesh::Vertex vertex;
    float colour[4];
    float emission[3];
};

// Where a surface comes in the nearest-first order: what stands (buildings, trees, cars) hides
// most of what lies flat under it (roads, the ground), so it goes first and the flat pixels it
// hides are never shaded; the biggest flat pieces, mostly hidden, go last.
enum class Layer { Standing, Flat, Huge };

// Frames a mesh must stand still before it is merged into a batch.
constexpr int kSettleFrames = 20;
constexpr float kBatchCell = 192;    // metres: the patch of ground one batch covers
constexpr float kPieceCell = 48;     // metres: the patch one piece of a batch covers
constexpr float kFlatHeight = 0.6f;  // metres: lower than this, a mesh lies flat
// Moving meshes of plain colours with at most this many vertices are merged every frame.
constexpr std::size_t kMergedVertices = 256;
// Metres across: meshes smaller than this may take their fog per vertex (see WorldQuality).
constexpr float kVertexFogSize = 40;

// A run of a batch's triangles drawn with one call and culled on its own: the standing members
// together, flat ones (roads running through many patches) cut per patch.
struct Piece {
    int first = 0, count = 0;  // indices
    glm::vec3 centre{0};       // bounds in the anchor's space
    float radius = 0;
    Layer layer = Layer::Standing;
    bool small = false;  // of meshes under kVertexFogSize
};

// Meshes merged into one buffer: those of one patch of ground (or of one moving object, such as
// a car, whose parts keep their places on it), either of one material or, for plain colours, of
// any; likewise materials that differ only in colour under one pattern (the walls of a street's
// houses). The colour then travels with each vertex. Geometry is kept in the space of the
// anchor, the topmost object above the members, and drawn at the anchor's place.
struct Batch {
    // None: plain colours merged; a pattern's shared look (in white), or the one material.
    std::shared_ptr<engine::Material> material;
    bool merged = false;  // of many materials: their colours travel with the vertices
    const engine::SceneObject* anchor = nullptr;
    std::vector<const engine::MeshRenderer*> members;
    MeshBuffers gpu;
    // Rebuilt geometry waiting for the GL side to take it (then let go).
    std::vector<BatchVertex> vertices;
    std::vector<std::uint32_t> indices;
    bool upload_pending = false;
    std::vector<Piece> pieces;
    glm::vec3 centre{0};  // bounds in the anchor's space
    float radius = 0;
    bool dirty = true;
};

// A mesh's vertices under a transform, in one colour and light, and its triangles, added to a
// merged buffer (a mirrored transform's triangles put back the right way round).
void append_world_mesh(const engine::Mesh& mesh, const glm::mat4& m, engine::Color c,
                       engine::Color e, std::vector<BatchVertex>& vertices,
                       std::vector<std::uint32_t>& indices);

// Sorts the scene's renderers, frame by frame, into batches (those that keep their place) and
// loose ones (those that move, or have not kept still long enough), following every change of
// place, mesh or material. Needs no GL: a batch's geometry waits in the batch for the GL side,
// and the buffers of batches that went away are handed back to be freed.
class WorldBatcher {
  public:
    WorldBatcher() = default;
    WorldBatcher(const WorldBatcher&) = delete;
    WorldBatcher& operator=(const WorldBatcher&) = delete;

    // Starts a frame: the loose lists and the anchors' places are the new frame's.
    void begin_frame() { ++frame_; }
    long frame() const { return frame_; }
    void track(engine::Scene& scene, const engine::RenderWorld& world);

    const std::vector<const engine::MeshRenderer*>& loose() const { return loose_; }
    const std::vector<glm::mat4>& loose_matrices() const { return loose_matrices_; }
    using BatchKey = std::tuple<const engine::Material*, const engine::SceneObject*, int, int>;
    const std::map<BatchKey, std::unique_ptr<Batch>>& batches() const { return batches_; }
    // Buffers of batches gone since the last call, for the GL side to free.
    std::vector<MeshBuffers> take_released();

    // Where an anchor stands this frame.
    const glm::mat4& anchor_matrix(const engine::SceneObject* anchor) {
        return anchor_place(anchor).matrix;
    }
    // Whether a material's colour travels with merged vertices (lit, solid, of a known pattern
    // or none, not repainted again and again).
    bool merges(const engine::Material& m) { return look(m).merged; }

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
        long seen = 0;                    // the last frame it was on
        int still = 0;                    // frames without a change
        int moves = 0;                    // times it left a batch
        bool follows_drawn_pose = false;  // one has a drawn pose: its place is worked out anew
        glm::mat4 relative{1};            // in its anchor's space
        std::vector<Pose> poses;          // its object's and parents' below the anchor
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
    struct AnchorPlace {
        long frame = -1;
        glm::mat4 matrix{1}, inverse{1};
    };

    AnchorWatch& watch(const engine::SceneObject& anchor);
    bool untouched(AnchorWatch& w, std::uint64_t since);
    const Look& look(const engine::Material& m);
    const AnchorPlace& anchor_place(const engine::SceneObject* anchor);
    void rebuild(Batch& batch);

    std::unordered_map<const engine::MeshRenderer*, Tracked> tracked_;
    std::vector<Tracked*> order_;  // by the renderers' order last frame
    std::unordered_map<const engine::SceneObject*, AnchorWatch> watches_;
    // The last look at the scene's change stamps.
    const engine::Scene* stamped_scene_ = nullptr;
    std::uint64_t changes_seen_ = 0, scene_frames_ = 0;
    std::map<BatchKey, std::unique_ptr<Batch>> batches_;
    std::vector<MeshBuffers> released_;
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
};

bool see_through(const engine::Material* m);

}  // namespace world_draw
