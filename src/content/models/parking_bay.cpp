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

constexpr float kLine = 0.22f;   // painted lines' width
constexpr float kFrame = 0.16f;  // the glowing frame's bars
constexpr float kPost = 1.1f;    // its corner posts' height

}  // namespace

void dress_parking_bay(engine::SceneObject& marker) {
    auto* pad = marker.get<engine::MeshRenderer>();
    if (!pad || !pad->mesh) return;
    const Vec3 size = pad->mesh->bounds.size();
    const float half_w = std::max(size.x, 2.0f) / 2, half_d = std::max(size.z, 2.0f) / 2;
    // The box lay on the ground: its bottom is the ground in the marker's space.
    const float ground = pad->mesh->bounds.min.y;

    // Painted lines: both sides and a bar across the far end (the bus drives in along +z).
    engine::Mesh lines;
    for (float side : {-1.0f, 1.0f})
        add_box(lines, {side * (half_w - kLine / 2), ground + 0.01f, 0},
                {kLine, 0.02f, 2 * half_d});
    add_box(lines, {0, ground + 0.01f, half_d - kLine}, {2 * half_w, 0.02f, 2 * kLine});
    pad->mesh = finished(std::move(lines));
    engine::Material& paint = pad->own_material();
    paint.color = engine::Color::rgb(0xF4F1E6);
    paint.unlit = true;  // painted lines read at night as by day
    pad->cast_shadows = false;

    // The glowing frame just inside the lines, with a post at each corner, where the beacon was.
    engine::SceneObject* beacon = marker.find_child("Beacon");
    auto* frame_light = beacon ? beacon->get<engine::MeshRenderer>() : nullptr;
    if (!frame_light) return;
    const float y = ground - beacon->local_position().y;  // the ground in the beacon's space
    const float fw = half_w - kLine - 0.25f, fd = half_d - kLine - 0.25f;
    engine::Mesh frame;
    for (float side : {-1.0f, 1.0f}) {
        add_box(frame, {side * fw, y + 0.03f, 0}, {kFrame, 0.04f, 2 * fd + kFrame});
        add_box(frame, {0, y + 0.03f, side * fd}, {2 * fw, 0.04f, kFrame});
        for (float end : {-1.0f, 1.0f})
            add_box(frame, {side * fw, y + kPost / 2, end * fd}, {kFrame, kPost, kFrame});
    }
    frame_light->mesh = finished(std::move(frame));
    glow(*frame_light, 0.6f);

    // A signpost at the bay's far corner, in the frame's colour: the bay is found from afar.
    auto& post = marker.scene().create("Signpost", &marker);
    post.set_local_position({half_w + 0.8f, ground, half_d + 0.8f});
    auto& sign = post.add<engine::MeshRenderer>(
        signpost_mesh(), std::make_shared<engine::Material>(*frame_light->material));
    glow(sign, 0.7f);
}

}  // namespace content::models
