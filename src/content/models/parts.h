#pragma once

#include <memory>
#include <string>

#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model.h"

// What the model builders share: the palette (one material per colour and scene, so the window
// can draw all that share it together) and a few shapes the primitives do not give.
namespace content::models {

// The scene's shared material named `name` in colour `hex` (made on first use). Pattern names
// as Material::texture.
std::shared_ptr<engine::Material> paint(engine::Scene& scene, const std::string& name, unsigned hex,
                                        const std::string& pattern = {});

// A box whose texture repeats every `tile` metres on each face (windows the same size on a
// wide front and a narrow side), centred, its faces' u across and v upwards.
std::shared_ptr<const engine::Mesh> tiled_box(engine::Vec3 size, engine::Vec2 tile);

// Dashes `dash` long with `gap` between them along z from -length/2 to length/2, `width` wide,
// at x = `x`, a hair over y = 0: lane marks as one mesh.
void add_dashes(engine::Mesh& mesh, float length, float x, float width, float dash, float gap);
// A flat strip at y from x0 to x1 along the whole length.
void add_strip(engine::Mesh& mesh, float length, float x0, float x1, float y);
// A box added to a mesh being built (for merging many small boxes into one).
void add_box(engine::Mesh& mesh, engine::Vec3 centre, engine::Vec3 size);
// `part` stretched by `stretch` (its normals kept: for a slight squash only) and moved by `at`,
// added to a mesh being built.
void add_mesh(engine::Mesh& mesh, const engine::Mesh& part, engine::Vec3 at,
              engine::Vec3 stretch = {1, 1, 1});
std::shared_ptr<const engine::Mesh> finished(engine::Mesh mesh);

// A soft dark blob on the ground under a vehicle or a person, `width` by `length` metres, its
// middle at `at` (a hair over the ground there): the contact shadow every preset draws.
void add_contact_shadow(engine::Model& m, engine::Scene& scene, float width, float length,
                        engine::Vec3 at, const std::string& parent = {});

// The sign on its pole that stops and bays carry, from the ground (y = 0) up about 9 m: seen
// over the traffic from the next junction.
std::shared_ptr<const engine::Mesh> signpost_mesh();
// Makes a marker's renderer glow in its own colour (unlit, `strength` of it given off), day and
// night alike.
void glow(engine::MeshRenderer& renderer, float strength);

// A model part with a mesh of its own making.
inline engine::ModelPart part(std::string name, std::shared_ptr<const engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material, engine::Vec3 position,
                              engine::Vec3 euler = {}, std::string parent = {}) {
    return {std::move(name), std::move(mesh), std::move(material), position,
            euler,           {1, 1, 1},       std::move(parent)};
}

}  // namespace content::models
