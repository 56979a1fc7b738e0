#include "world_draw/world_batcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/core/glm_bridge.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "world_draw/patterns.h"

namespace world_draw {

namespace {

// A mesh's vertices under a transform, in one colour and light, added to a merged buffer; true
// when the transform mirrors them (their triangles then turn round).
bool append_vertices(const engine::Mesh& mesh, const glm::mat4& m, engine::Color c, engine::Color e,
                     std::vector<BatchVertex>& vertices) {
    const glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const auto& v : mesh.vertices) {
        glm::vec3 p = glm::vec3(m * glm::vec4(engine::to_glm(v.position), 1));
        glm::vec3 n = glm::normalize(normal_matrix * engine::to_glm(v.normal));
        vertices.push_back(
            {{{p.x, p.y, p.z}, {n.x, n.y, n.z}, v.uv}, {c.r, c.g, c.b, c.a}, {e.r, e.g, e.b}});
    }
    return glm::determinant(glm::mat3(m)) < 0;
}

// Near enough to call a transform unchanged (an anchor's inverse brings rounding with it).
bool same_matrix(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f) return false;
    return true;
}

// The poses of an object and its parents below its anchor, as they were last seen; true when
// one of them has a drawn pose (a body between physics steps), which is not its pose.
bool remember_poses(const engine::SceneObject& o, const engine::SceneObject* anchor,
                    std::vector<WorldBatcher::Pose>& poses) {
    poses.clear();
    bool drawn = false;
    for (const engine::SceneObject* at = &o; at && at != anchor; at = at->parent()) {
        poses.push_back({at, at->local_position(), at->local_rotation(), at->local_scale()});
        drawn = drawn || at->drawn_pose();
    }
    return drawn;
}

bool same_poses(const engine::SceneObject& o, const engine::SceneObject* anchor,
                const std::vector<WorldBatcher::Pose>& poses) {
    std::size_t i = 0;
    for (const engine::SceneObject* at = &o; at != anchor; at = at->parent(), ++i) {
        if (!at || i == poses.size()) return false;
        const WorldBatcher::Pose& p = poses[i];
        if (p.object != at || !(p.position == at->local_position()) ||
            !(p.scale == at->local_scale()) || p.rotation.w != at->local_rotation().w ||
            p.rotation.x != at->local_rotation().x || p.rotation.y != at->local_rotation().y ||
            p.rotation.z != at->local_rotation().z)
            return false;
    }
    return i == poses.size();
}

const engine::SceneObject* top_of(const engine::SceneObject& o) {
    const engine::SceneObject* top = &o;
    while (top->parent()) top = top->parent();
    return top;
}

}  // namespace

void append_world_mesh(const engine::Mesh& mesh, const glm::mat4& m, engine::Color c,
                       engine::Color e, std::vector<BatchVertex>& vertices,
                       std::vector<std::uint32_t>& indices) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const bool mirrored = append_vertices(mesh, m, c, e, vertices);
    // A mirrored object's triangles turn round; merged, they are put back the right way.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        indices.insert(indices.end(),
                       {first + mesh.indices[i], first + mesh.indices[i + (mirrored ? 2 : 1)],
                        first + mesh.indices[i + (mirrored ? 1 : 2)]});
}

bool see_through(const engine::Material* m) {
    return m && m->drawn_color().a < 0.999f;
}

const WorldBatcher::AnchorPlace& WorldBatcher::anchor_place(const engine::SceneObject* anchor) {
    AnchorPlace& slot = anchors_[anchor];
    if (slot.frame != frame_) {
        slot.frame = frame_;
        slot.matrix = engine::world_matrix(*anchor);
        slot.inverse = glm::inverse(slot.matrix);
    }
    return slot;
}

// A repaint is noticed (and the batches of a merged material rebuilt); a material that keeps
// changing is left to batches of its own.
const WorldBatcher::Look& WorldBatcher::look(const engine::Material& m) {
    auto [it, fresh] = looks_.try_emplace(&m);
    Look& l = it->second;
    if (l.checked == frame_) return l;
    l.checked = frame_;
    const engine::Color c = m.drawn_color(), e = m.emission();
    if (!fresh && c == l.colour && e == l.emission && m.texture == l.texture &&
        m.texture_offset == l.offset && m.texture_scale == l.scale && m.unlit == l.unlit)
        return l;
    if (!fresh) {
        l.changed = frame_;
        ++l.changes;
    }
    l.colour = c;
    l.emission = e;
    l.texture = m.texture;
    l.offset = m.texture_offset;
    l.scale = m.texture_scale;
    l.unlit = m.unlit;
    const bool patterned = !m.texture.empty();
    l.merged =
        !m.unlit && !see_through(&m) && l.changes < 3 && (!patterned || pattern_known(m.texture));
    l.pattern = nullptr;
    if (l.merged && patterned) {
        auto& shared =
            patterns_[{m.texture, l.offset.x, l.offset.y, l.scale.x, l.scale.y, e.r, e.g, e.b}];
        if (!shared) {
            shared = engine::Material::make("pattern " + m.texture, {1, 1, 1, 1});
            shared->texture = m.texture;
            shared->texture_offset = l.offset;
            shared->texture_scale = l.scale;
            shared->set_color("_EmissionColor", e);
        }
        l.pattern = shared;
    }
    return l;
}

WorldBatcher::AnchorWatch& WorldBatcher::watch(const engine::SceneObject& anchor) {
    AnchorWatch& w = watches_[&anchor];
    if (w.object != &anchor) w = {engine::Ref<const engine::SceneObject>(&anchor)};
    w.used = frame_;
    return w;
}

// Nothing at or below the anchor changed since the last look: its renderers keep their places.
bool WorldBatcher::untouched(AnchorWatch& w, std::uint64_t since) {
    if (w.checked != frame_) {
        w.checked = frame_;
        const engine::SceneObject* o = w.object.get();
        w.untouched = since > 0 && o && !o->subtree_changed_since(since);
    }
    w.used = frame_;
    return w.untouched;
}

void WorldBatcher::track(engine::Scene& scene, const engine::RenderWorld& world) {
    std::vector<const engine::MeshRenderer*>& loose = loose_;
    std::vector<glm::mat4>& loose_matrices = loose_matrices_;
    loose.clear();
    loose_matrices.clear();
    // The scene's change stamps since the last look; none to go by on a new scene (the scene's
    // clock and its frames start again).
    const std::uint64_t now = scene.mark_changes_seen();
    std::uint64_t since = changes_seen_;
    if (&scene != stamped_scene_ || now < changes_seen_ || scene.frames_run() < scene_frames_)
        since = 0;
    stamped_scene_ = &scene;
    changes_seen_ = now;
    scene_frames_ = scene.frames_run();
    // The renderers come in the same order frame after frame: each finds what it was last frame
    // where it was in the order, without a look-up (a city is too big for the caches to hold it
    // from one frame to the next).
    const auto& renderers = world.renderers();
    order_.resize(renderers.size());
    std::size_t seen = 0;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        // What the coming renderers will read is fetched ahead, a few at a time: walking a city
        // waits on memory far more than it works.
        if (i + 8 < renderers.size()) {
            __builtin_prefetch(renderers[i + 8]);
            if (const Tracked* ahead = order_[i + 8]) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
            }
        }
        engine::MeshRenderer* r = renderers[i];
        Tracked* known = order_[i] && order_[i]->renderer == r ? order_[i] : nullptr;
        order_[i] = nullptr;
        // A mesh seen before is known to have triangles.
        if (!r->mesh || ((!known || known->mesh != r->mesh.get()) && r->mesh->indices.empty()))
            continue;
        bool fresh = false;
        if (!known) {
            auto [it, added] = tracked_.try_emplace(r);
            known = &it->second;
            known->renderer = r;
            fresh = added;
        }
        Tracked& t = *known;
        order_[i] = &t;
        t.seen = frame_;
        ++seen;
        // Most of a city stands still: where nothing under its anchor changed, a renderer is
        // not looked at further; its place in its anchor is worked out again only when a pose on
        // the way up to the anchor changed.
        const engine::SceneObject* anchor = t.anchor;
        bool placed = false;  // its place worked out again, into `relative`
        glm::mat4 relative;
        if (fresh || t.follows_drawn_pose || !t.watch || !untouched(*t.watch, since)) {
            anchor = top_of(r->object());
            if (fresh || t.follows_drawn_pose || !same_poses(r->object(), anchor, t.poses)) {
                relative = anchor == &r->object()
                               ? glm::mat4(1)
                               : anchor_place(anchor).inverse * r->world_matrix();
                t.follows_drawn_pose = remember_poses(r->object(), anchor, t.poses);
                placed = true;
            }
            t.watch = &watch(*anchor);
        }
        const Look* l = r->material ? &look(*r->material) : nullptr;
        const engine::Material* drawn_with = !l          ? nullptr
                                             : l->merged ? l->pattern.get()
                                                         : r->material.get();
        const bool repainted = l && l->merged && l->changed == frame_;
        if (fresh || (placed && !same_matrix(relative, t.relative)) || t.anchor != anchor ||
            t.mesh != r->mesh.get() || t.material != r->material.get() ||
            (t.batch && t.batch->material.get() != drawn_with)) {
            if (t.batch) {
                auto& members = t.batch->members;
                members.erase(std::remove(members.begin(), members.end(), r), members.end());
                t.batch->dirty = true;
                t.batch = nullptr;
                ++t.moves;
            }
            if (placed) t.relative = relative;
            t.anchor = anchor;
            t.mesh = r->mesh.get();
            t.material = r->material.get();
            t.still = 0;
        } else if (t.still < kSettleFrames) {
            ++t.still;
        }
        if (repainted && t.batch) t.batch->dirty = true;
        // Something that has moved off its batch twice moves for a living: it stays loose.
        if (!t.batch && t.still >= kSettleFrames && t.moves < 2 && r->material &&
            !see_through(r->material.get())) {
            glm::vec3 c =
                glm::vec3(t.relative * glm::vec4(engine::to_glm(r->mesh->bounds.center()), 1));
            BatchKey key{drawn_with, anchor, static_cast<int>(std::floor(c.x / kBatchCell)),
                         static_cast<int>(std::floor(c.z / kBatchCell))};
            auto& slot = batches_[key];
            if (!slot) {
                slot = std::make_unique<Batch>();
                slot->material = l->merged ? l->pattern : r->material;
                slot->merged = l->merged;
                slot->anchor = anchor;
            }
            slot->members.push_back(r);
            slot->dirty = true;
            t.batch = slot.get();
        }
        if (!t.batch) {
            loose.push_back(r);
            loose_matrices.push_back(r->world_matrix());
        }
    }
    // Renderers that went off (disabled, deactivated, destroyed) leave their batches.
    for (auto it = tracked_.begin(); seen < tracked_.size() && it != tracked_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        if (Batch* b = it->second.batch) {
            b->members.erase(std::remove(b->members.begin(), b->members.end(), it->first),
                             b->members.end());
            b->dirty = true;
        }
        it = tracked_.erase(it);
    }
    for (auto it = batches_.begin(); it != batches_.end();) {
        Batch& b = *it->second;
        if (b.members.empty()) {
            if (b.gpu.vao) released_.push_back(b.gpu);
            it = batches_.erase(it);
            continue;
        }
        if (b.dirty) rebuild(b);
        ++it;
    }
    for (auto it = anchors_.begin(); it != anchors_.end();)
        it = it->second.frame == frame_ ? std::next(it) : anchors_.erase(it);
    for (auto it = watches_.begin(); it != watches_.end();)
        it = it->second.used == frame_ ? std::next(it) : watches_.erase(it);
    // A material no longer drawn is forgotten: a new one may later be made at its address.
    for (auto it = looks_.begin(); it != looks_.end();)
        it = it->second.checked == frame_ ? std::next(it) : looks_.erase(it);
}

// The batch's members in their anchor's space, one buffer; its triangles sorted into pieces.
void WorldBatcher::rebuild(Batch& batch) {
    std::vector<BatchVertex> vertices;
    // Triangles by piece: standing members by the patch each stands on, flat ones' triangles by
    // the patch each lies in.
    struct Key {
        Layer layer;
        int x, z;
        bool small = false;  // of meshes small enough for fog per vertex
        bool operator<(const Key& o) const {
            return std::tie(layer, x, z, small) < std::tie(o.layer, o.x, o.z, o.small);
        }
    };
    std::map<Key, std::vector<std::uint32_t>> triangles;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const engine::MeshRenderer* r : batch.members) {
        const engine::Mesh& mesh = *r->mesh;
        engine::Color c{1, 1, 1, 1}, e{0, 0, 0, 1};
        if (batch.merged && r->material) {
            c = r->material->drawn_color();
            e = r->material->emission();
        }
        auto first = static_cast<std::uint32_t>(vertices.size());
        const bool mirrored = append_vertices(mesh, tracked_[r].relative, c, e, vertices);
        glm::vec3 mesh_lo(1e30f), mesh_hi(-1e30f);
        for (std::size_t i = first; i < vertices.size(); ++i) {
            const glm::vec3 p = engine::to_glm(vertices[i].vertex.position);
            mesh_lo = glm::min(mesh_lo, p);
            mesh_hi = glm::max(mesh_hi, p);
        }
        lo = glm::min(lo, mesh_lo);
        hi = glm::max(hi, mesh_hi);
        const bool flat = mesh_hi.y - mesh_lo.y < kFlatHeight;
        const glm::vec3 mesh_mid = (mesh_lo + mesh_hi) * 0.5f;
        const int standing_x = static_cast<int>(std::floor(mesh_mid.x / kPieceCell)),
                  standing_z = static_cast<int>(std::floor(mesh_mid.z / kPieceCell));
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            // A mirrored object's triangles turn round; merged, they are put back the right way.
            const std::uint32_t a = first + mesh.indices[i],
                                b = first + mesh.indices[i + (mirrored ? 2 : 1)],
                                d = first + mesh.indices[i + (mirrored ? 1 : 2)];
            Key key{Layer::Standing, standing_x, standing_z,
                    glm::length(mesh_hi - mesh_lo) < kVertexFogSize};
            if (flat) {
                glm::vec3 pa = engine::to_glm(vertices[a].vertex.position),
                          pb = engine::to_glm(vertices[b].vertex.position),
                          pd = engine::to_glm(vertices[d].vertex.position);
                glm::vec3 t_lo = glm::min(pa, glm::min(pb, pd)),
                          t_hi = glm::max(pa, glm::max(pb, pd));
                glm::vec3 mid = (t_lo + t_hi) * 0.5f;
                key = glm::length(t_hi - t_lo) > 2 * kPieceCell
                          ? Key{Layer::Huge, 0, 0}
                          : Key{Layer::Flat, static_cast<int>(std::floor(mid.x / kPieceCell)),
                                static_cast<int>(std::floor(mid.z / kPieceCell))};
            }
            auto& run = triangles[key];
            run.insert(run.end(), {a, b, d});
        }
    }
    std::vector<std::uint32_t> indices;
    batch.pieces.clear();
    for (const auto& [key, run] : triangles) {
        Piece piece;
        piece.layer = key.layer;
        piece.small = key.small;
        piece.first = static_cast<int>(indices.size());
        piece.count = static_cast<int>(run.size());
        glm::vec3 p_lo(1e30f), p_hi(-1e30f);
        for (std::uint32_t i : run) {
            glm::vec3 p = engine::to_glm(vertices[i].vertex.position);
            p_lo = glm::min(p_lo, p);
            p_hi = glm::max(p_hi, p);
        }
        piece.centre = (p_lo + p_hi) * 0.5f;
        piece.radius = glm::length(p_hi - p_lo) / 2;
        indices.insert(indices.end(), run.begin(), run.end());
        batch.pieces.push_back(piece);
    }
    batch.gpu.index_count = static_cast<int>(indices.size());
    batch.vertices = std::move(vertices);
    batch.indices = std::move(indices);
    batch.upload_pending = true;
    batch.centre = (lo + hi) * 0.5f;
    batch.radius = glm::length(hi - lo) / 2;
    batch.dirty = false;
}

std::vector<MeshBuffers> WorldBatcher::take_released() {
    std::vector<MeshBuffers> gone;
    gone.swap(released_);
    return gone;
}

}  // namespace world_draw
