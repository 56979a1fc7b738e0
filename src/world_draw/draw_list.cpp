/*
 * Turns the batcher's merged batches and loose meshes into sorted draw items for one frame.
 * Batches are culled whole, then piece by piece; those turned see-through are broken up and join
 * the loose meshes, which are culled singly and either merged into the frame's buffer or drawn
 * from their own. Group distances and shader variants are filled in once the items exist, and
 * sorting comes last because the merged meshes are remembered by their index in the opaque list.
 * The sorted order is what lets run_end find neighbouring items that can share a call.
 */
#include "world_draw/draw_list.h"

#include <algorithm>
#include <tuple>

#include "platform/core/glm_bridge.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "world_draw/patterns.h"

namespace world_draw {

std::array<glm::vec4, 6> frustum_planes(const glm::mat4& vp) {
    // glm stores columns, so after the transpose m[i] is row i of the matrix, and each plane is
    // the last row plus or minus another.
    glm::mat4 m = glm::transpose(vp);
    std::array<glm::vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                       m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // Unit normals make the plane equation give a distance in world units, which sphere_outside
    // compares with a radius.
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

// Errs towards keeping: a sphere is rejected only when wholly behind a single plane, so one just
// off a corner of the view may pass. With a signed distance of -3, radius 2 is outside and radius
// 4 is kept.
bool sphere_outside(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

void bounding_sphere(const engine::Mesh& mesh, const glm::mat4& m, glm::vec3& centre,
                     float& radius) {
    glm::vec3 c = engine::to_glm(mesh.bounds.center());
    centre = glm::vec3(m * glm::vec4(c, 1));
    // The longest column is the largest scale along an axis, so the sphere still covers an
    // unevenly scaled mesh. Bounds of 2 x 2 x 1 have a diagonal of 3 and a radius of 1.5; scaled
    // by (1, 2, 1) the radius becomes 3.
    float stretch = std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    radius = glm::length(engine::to_glm(mesh.bounds.size())) / 2 * stretch;
}

void build_draw_list(WorldBatcher& batcher, const FrameView& view, const FrameLighting& light,
                     const WorldQuality& quality, MeshUploads& uploads, DrawList& list) {
    const glm::vec3 eye = view.eye;
    const float draw_distance = light.draw_distance;
    const auto planes = frustum_planes(view.view_projection);
    // The radius is taken off so that the nearest point counts: at a draw distance of 100, a
    // sphere of radius 10 centred 105 away is still drawn.
    auto out_of_view = [&](glm::vec3 centre, float radius) {
        return sphere_outside(planes, centre, radius) ||
               glm::length(centre - eye) - radius > draw_distance;
    };
    // Static, because the items keep a pointer to it after this function returns, and run_end
    // compares materials by address.
    static const engine::Material kPlain("plain", {1, 1, 1, 1});
    std::vector<DrawItem>& opaque = list.opaque;
    std::vector<DrawItem>& clear = list.clear;
    opaque.clear();
    clear.clear();
    list.meshes = list.culled = list.batches = 0;
    list.faded.clear();
    list.faded_matrices.clear();
    for (auto& [key, batch] : batcher.batches()) {
        const glm::mat4& place = batcher.anchor_matrix(batch->anchor);
        glm::vec3 centre = glm::vec3(place * glm::vec4(batch->centre, 1));
        if (out_of_view(centre, batch->radius)) {
            list.culled += static_cast<int>(batch->members.size());
            continue;
        }
        if (see_through(batch->material.get())) {
            // Faded since it was merged: drawn member by member, sorted with the see-through.
            for (const engine::MeshRenderer* r : batch->members) {
                list.faded.push_back(r);
                list.faded_matrices.push_back(r->world_matrix());
            }
            // Not counted here: add_loose counts each member as drawn or culled when it takes the
            // faded list below.
            continue;
        }
        const engine::Material* m = batch->material ? batch->material.get() : &kPlain;
        const std::size_t first_piece = opaque.size();
        float nearest = 1e30f;
        for (const Piece& piece : batch->pieces) {
            glm::vec3 at = glm::vec3(place * glm::vec4(piece.centre, 1));
            // A lone piece skips this test, as its batch has already passed one.
            if (batch->pieces.size() > 1 && out_of_view(at, piece.radius)) continue;
            const float distance = glm::length(at - eye);
            nearest = std::min(nearest, distance);
            opaque.push_back({m, &batch->gpu, place, distance,
                              light.lamps.reaching(at, piece.radius), true, piece.first,
                              piece.count, piece.layer, piece.small});
        }
        // The nearest distance is known only after the loop, so it is written back to the pieces
        // just added. Pieces at 12 and 30 both get 12 and sort as one group.
        for (std::size_t i = first_piece; i < opaque.size(); ++i)
            opaque[i].group_distance = nearest;
        list.meshes += static_cast<int>(batch->members.size());
        ++list.batches;
    }
    // Small moving meshes of plain colours (wheels, doors, arms and legs) are put together
    // afresh every frame, in the world's space, into one buffer: a draw call costs more than
    // moving a few dozen vertices.
    list.frame_vertices.clear();
    list.frame_indices.clear();
    list.merged.clear();
    float nearest_merged = 1e30f;
    auto add_loose = [&](const engine::MeshRenderer* r, const glm::mat4& matrix) {
        glm::vec3 centre;
        float radius;
        bounding_sphere(*r->mesh, matrix, centre, radius);
        if (out_of_view(centre, radius)) {
            ++list.culled;
            return;
        }
        static const engine::Material kUnpainted;
        const engine::Material* m = r->material ? r->material.get() : &kUnpainted;
        // The length of the matrix's y column is the scale along the mesh's own y axis, so turning
        // the mesh does not change its height.
        const float height = r->mesh->bounds.size().y * glm::length(glm::vec3(matrix[1]));
        const Layer layer = radius > 2 * kPieceCell ? Layer::Huge
                            : height < kFlatHeight  ? Layer::Flat
                                                    : Layer::Standing;
        // Merged meshes share one plain material, so only those whose look fits in vertex colour
        // and emission qualify. See-through ones stay apart because they must be sorted singly.
        const bool merge = !see_through(m) && m->texture.empty() && batcher.merges(*m) &&
                           r->mesh->vertices.size() <= kMergedVertices;
        // A merged item has an identity model, its vertices being already in world space, and does
        // not ask for uploaded buffers of its own.
        DrawItem item{merge ? &kPlain : m,
                      merge ? &list.frame_buffers : &uploads.buffers(r->mesh),
                      merge ? glm::mat4(1) : matrix,
                      glm::length(centre - eye),
                      light.lamps.reaching(centre, radius),
                      merge,
                      0,
                      static_cast<int>(r->mesh->indices.size()),
                      layer,
                      2 * radius < kVertexFogSize};
        item.group_distance = item.distance;
        if (merge) {
            // Read before the append, while the size of the index list is still where this mesh's
            // indices will start.
            item.first = static_cast<int>(list.frame_indices.size());
            append_world_mesh(*r->mesh, matrix, m->drawn_color(), m->emission(),
                              list.frame_vertices, list.frame_indices);
            nearest_merged = std::min(nearest_merged, item.distance);
            // The size before the push is this item's index; it holds because a merged mesh is
            // never see-through and so always goes to the opaque list.
            list.merged.push_back(opaque.size());
        }
        (see_through(m) ? clear : opaque).push_back(item);
        ++list.meshes;
    };
    const auto& loose = batcher.loose();
    const auto& loose_matrices = batcher.loose_matrices();
    for (std::size_t i = 0; i < loose.size(); ++i) add_loose(loose[i], loose_matrices[i]);
    for (std::size_t i = 0; i < list.faded.size(); ++i)
        add_loose(list.faded[i], list.faded_matrices[i]);
    // Must run before the sort, which would make these indices point at other items.
    for (std::size_t i : list.merged) opaque[i].group_distance = nearest_merged;
    // Fog per vertex on small things standing (buildings, trees, cars) where the preset allows
    // it; the ground, the roads and anything big keep it per pixel, the distance to the eye
    // bending too much across their triangles.
    const bool vertex_fog = quality.vertex_fog && !view.orthographic;
    // Unlit materials take neither lamps nor shadows. A lit, untextured, batched item that is
    // small and standing, reached by a lamp, with shadows and vertex fog on, gets 2 + 4 + 8 + 16 =
    // 30.
    auto variant_of = [&](const DrawItem& item) {
        const engine::Material& m = *item.material;
        return (pattern_known(m.texture) ? kTextured : 0) | (item.lamps && !m.unlit ? kLamps : 0) |
               (light.shadows && !m.unlit ? kShadows : 0) | (item.batched ? kBatched : 0) |
               (vertex_fog && item.layer == Layer::Standing && item.small ? kVertexFog : 0);
    };
    for (DrawItem& item : opaque) item.variant = variant_of(item);
    for (DrawItem& item : clear) item.variant = variant_of(item);
    // Within a layer by shader (a software renderer pays most for switching programs), then
    // nearest first, a batch's pieces together (drawn with one call).
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // The buffer pointer comes before the item's own distance so that two batches with equal
        // group distances do not interleave and break up each other's runs.
        return std::tie(a.layer, a.variant, a.group_distance, a.gpu, a.distance) <
               std::tie(b.layer, b.variant, b.group_distance, b.gpu, b.distance);
    });
    // Farthest first, since blending needs what lies behind to be drawn already.
    std::sort(clear.begin(), clear.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// `first` must be a valid index. The result is at least first + 1, so a caller stepping from run
// to run always moves on.
std::size_t run_end(const std::vector<DrawItem>& items, std::size_t first) {
    // Lamps are compared apart from the variant, which records only whether there are any: pieces
    // lit by different lamps share a variant but not a call.
    auto same_state = [](const DrawItem& a, const DrawItem& b) {
        return a.gpu == b.gpu && a.material == b.material && a.variant == b.variant &&
               a.lamps == b.lamps && a.model == b.model;
    };
    std::size_t end = first + 1;
    while (end < items.size() && same_state(items[first], items[end])) ++end;
    return end;
}

}  // namespace world_draw
