#include <algorithm>

#include "content/models/models.h"
#include "content/models/parts.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace content::models {

namespace {

using engine::Vec3;

constexpr float kRing = 0.45f;       // the floor's bright edge
constexpr float kPostHeight = 5.5f;  // the signpost's pole, up to the sign
constexpr float kSign = 1.8f;        // the diamond sign's half width
constexpr float kSignTall = 2.4f;    // and its half height
constexpr float kSignAhead = 6.0f;   // metres from the stop's front to the post

}  // namespace

std::shared_ptr<const engine::Mesh> signpost_mesh() {
    engine::Mesh post;
    add_mesh(post, *engine::Mesh::cylinder(0.11f, kPostHeight, 6), {0, kPostHeight / 2, 0});
    // A diamond of four faces above and four below, shaded smooth like a lamp's glass.
    add_mesh(post, *engine::Mesh::sphere(kSign, 4, 2), {0, kPostHeight + kSignTall * 0.8f, 0},
             {1, kSignTall / kSign, 1});
    add_mesh(post, *engine::Mesh::cylinder(0.5f, 0.12f, 8), {0, 0.06f, 0});  // its foot
    return finished(std::move(post));
}

void glow(engine::MeshRenderer& r, float strength) {
    engine::Material& m = r.own_material();
    m.unlit = true;  // as bright at night and in the rain as by day
    m.set_color("_EmissionColor", m.color * engine::Color{strength, strength, strength, 1});
    r.cast_shadows = false;
}

void dress_stop_marker(engine::SceneObject& marker) {
    auto* pad = marker.get<engine::MeshRenderer>();
    engine::SceneObject* beacon = marker.find_child("Beacon");
    auto* sign = beacon ? beacon->get<engine::MeshRenderer>() : nullptr;
    if (!pad || !pad->mesh || !sign) return;
    const Vec3 size = pad->mesh->bounds.size();
    const float half_w = std::max(size.x, 2.0f) / 2, half_d = std::max(size.z, 2.0f) / 2;
    const float ground = pad->mesh->bounds.min.y;  // the box lay on the ground

    // The floor where the bus halts glows in the stop's colour, with a brighter edge round it
    // (the beacon's colour, drawn with the sign).
    glow(*pad, 0.35f);
    pad->cast_shadows = false;

    // The sign stands on the pavement (+x is the kerb's side) a few metres past the stop's front:
    // the children wait behind it, and it keeps out of the view the stop's camera takes of them.
    const Vec3 foot{half_w + 1.5f, ground, half_d + kSignAhead};
    beacon->set_local_position(foot);
    engine::Mesh look = *signpost_mesh();
    const Vec3 back{-foot.x, size.y + 0.01f, -foot.z};  // the pad's middle, from the post
    for (float side : {-1.0f, 1.0f}) {
        add_box(look, back + Vec3{side * (half_w - kRing / 2), 0, 0}, {kRing, 0.04f, 2 * half_d});
        add_box(look, back + Vec3{0, 0, side * (half_d - kRing / 2)},
                {2 * half_w - 2 * kRing, 0.04f, kRing});
    }
    sign->mesh = finished(std::move(look));
    glow(*sign, 0.7f);
}

}  // namespace content::models
