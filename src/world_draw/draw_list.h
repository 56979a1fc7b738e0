#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "world_draw/frame_lighting.h"
#include "world_draw/world_batcher.h"
#include "world_draw/world_quality.h"

namespace engine {
class Material;
class MeshRenderer;
struct Mesh;
}  // namespace engine

namespace world_draw {

// The mesh shader's variants, by the sum of the kinds below.
constexpr int kTextured = 1, kLamps = 2, kShadows = 4, kBatched = 8, kVertexFog = 16;
constexpr int kMeshVariants = 32;

// A piece of a batch or a loose mesh, as one draw. Items in a row that differ only in their
// indices (the pieces of one batch) are drawn with one call.
struct DrawItem {
    const engine::Material* material;
    const MeshBuffers* gpu;
    glm::mat4 model;
    float distance;    // of its middle from the eye
    int lamps;         // the frame's lamps that reach it, a bit each
    bool batched;      // its colour travels with the vertices
    int first, count;  // indices
    Layer layer;
    bool small = false;        // of meshes under kVertexFogSize
    int variant = 0;           // the mesh shader's
    float group_distance = 0;  // the nearest of its batch's pieces: a batch's pieces stay together
};

// The GL side's buffers of a loose mesh (made on first use).
class MeshUploads {
  public:
    virtual ~MeshUploads() = default;
    virtual const MeshBuffers& buffers(const std::shared_ptr<const engine::Mesh>& mesh) = 0;
};

// What a frame draws of the world's meshes, in order: opaque surfaces nearest first, what
// stands before what lies flat under it (the depth buffer sorts them, and a software renderer
// then shades most hidden pixels not at all), by shader within a layer; then see-through ones
// from the farthest to the nearest over them.
struct DrawList {
    std::vector<DrawItem> opaque, clear;
    // The small moving meshes of plain colours merged this frame, in the world's space, drawn
    // from `frame_buffers` once the GL side has taken the vertices.
    std::vector<BatchVertex> frame_vertices;
    std::vector<std::uint32_t> frame_indices;
    MeshBuffers frame_buffers;
    int meshes = 0;   // renderers drawn (alone or in a batch)
    int culled = 0;   // renderers outside the view or past the draw distance
    int batches = 0;  // merged batches drawn
    // The build's own lists, kept so that a frame allocates nothing once the scene is known.
    std::vector<std::size_t> merged;
    std::vector<const engine::MeshRenderer*> faded;
    std::vector<glm::mat4> faded_matrices;
};

// Builds the frame's list from what the batcher tracked this frame: culled by the view and the
// draw distance, lamps picked per item, shader variants chosen, sorted.
void build_draw_list(WorldBatcher& batcher, const FrameView& view, const FrameLighting& light,
                     const WorldQuality& quality, MeshUploads& uploads, DrawList& list);

// The end of the run of items from `first` on that share everything but their indices.
std::size_t run_end(const std::vector<DrawItem>& items, std::size_t first);

// The six planes of a view (a x + b y + c z + d >= 0 inside), from its view-projection.
std::array<glm::vec4, 6> frustum_planes(const glm::mat4& view_projection);
bool sphere_outside(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius);
// The sphere around a mesh's bounds under a transform.
void bounding_sphere(const engine::Mesh& mesh, const glm::mat4& m, glm::vec3& centre,
                     float& radius);

}  // namespace world_draw
