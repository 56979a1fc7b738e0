/*
 * Supplies the materials and mesh pieces that the model builders put together. Materials sit in a
 * Palette kept by the scene and are looked up by name, so builders that ask for the same name
 * share one object. The add_ functions append to a mesh the caller still owns and may go on
 * filling. Handing that mesh to finished ends the building and gives back a shared pointer through
 * which it can no longer be changed.
 */
#include "content/models/parts.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content::models {

namespace {

using engine::Vec2;
using engine::Vec3;

// The key is the name alone: colour and pattern are not part of it. std::less<> allows lookups by
// other string types.
class Palette : public engine::SceneSystem {
  public:
    explicit Palette(engine::Scene&) {}
    std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials;
};

}  // namespace

std::shared_ptr<engine::Material> paint(engine::Scene& scene, const std::string& name, unsigned hex,
                                        const std::string& pattern) {
    // A new name gets an empty pointer here, filled through the reference below. For a known name
    // hex and pattern are ignored, so a builder whose colour varies must put the colour into the
    // name.
    auto& slot = scene.system<Palette>().materials[name];
    if (!slot) {
        slot = engine::Material::make(name, engine::Color::rgb(hex));
        slot->texture = pattern;
    }
    return slot;
}

std::shared_ptr<const engine::Mesh> tiled_box(Vec3 size, Vec2 tile) {
    engine::Mesh m;
    const Vec3 h = size * 0.5f;
    // Keeps the divisions below from dividing by zero. A front 24 wide with tile.x 6 gets u from 0
    // to 4, so four repeats.
    const float tu = std::max(tile.x, 0.01f), tv = std::max(tile.y, 0.01f);
    // One face: corners from its lower left, going right then up, as seen from outside.
    auto face = [&](Vec3 origin, Vec3 right, Vec3 up, float width, float height, Vec3 normal) {
        Vec3 a = origin, b = origin + right * width, c = b + up * height, d = origin + up * height;
        Vec2 ua{0, 0}, ub{width / tu, 0}, uc{width / tu, height / tv}, ud{0, height / tv};
        m.add_triangle(a, b, c, normal, ua, ub, uc);
        m.add_triangle(a, c, d, normal, ua, uc, ud);
    };
    // In each call right × up equals the normal, which keeps the corner order the same on all four
    // sides.
    face({-h.x, -h.y, h.z}, {1, 0, 0}, {0, 1, 0}, size.x, size.y, {0, 0, 1});
    face({h.x, -h.y, -h.z}, {-1, 0, 0}, {0, 1, 0}, size.x, size.y, {0, 0, -1});
    face({h.x, -h.y, h.z}, {0, 0, -1}, {0, 1, 0}, size.z, size.y, {1, 0, 0});
    face({-h.x, -h.y, -h.z}, {0, 0, 1}, {0, 1, 0}, size.z, size.y, {-1, 0, 0});
    // Top and bottom take no pattern (u, v past the tiles' windows would show panes on a roof).
    m.add_quad({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    m.add_quad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z},
               {0, -1, 0});
    // Counts back from the end to reach the top and bottom, so nothing may be added between those
    // quads and this loop.
    for (std::size_t i = m.vertices.size() - 12; i < m.vertices.size(); ++i)
        m.vertices[i].uv = {0.05f, 0.05f};  // the wall's plain margin
    return finished(std::move(m));
}

void add_strip(engine::Mesh& mesh, float length, float x0, float x1, float y) {
    const float z = length / 2;
    mesh.add_quad({x0, y, -z}, {x0, y, z}, {x1, y, z}, {x1, y, -z}, {0, 1, 0});
}

void add_dashes(engine::Mesh& mesh, float length, float x, float width, float dash, float gap) {
    const float period = std::max(dash + gap, 0.1f);
    // Whole periods only, but at least one. Length 20 with dash 3 and gap 3 gives period 6 and
    // count 3; start is -9 + 1.5 = -7.5, so the dashes begin at -7.5, -1.5 and 4.5 and the row is
    // centred on z = 0.
    const int count = std::max(1, static_cast<int>(length / period));
    const float start = -static_cast<float>(count) * period / 2 + gap / 2;
    for (int i = 0; i < count; ++i) {
        float z0 = start + static_cast<float>(i) * period;
        mesh.add_quad({x - width / 2, 0.01f, z0}, {x - width / 2, 0.01f, z0 + dash},
                      {x + width / 2, 0.01f, z0 + dash}, {x + width / 2, 0.01f, z0}, {0, 1, 0});
    }
}

void add_box(engine::Mesh& mesh, Vec3 c, Vec3 size) {
    auto box = engine::Mesh::box(size);
    // The box's indices count from its own first vertex, so they are shifted by what the mesh held
    // before. Read this before the loop adds vertices.
    auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (auto v : box->vertices) {
        v.position = v.position + c;
        mesh.vertices.push_back(v);
    }
    for (auto i : box->indices) mesh.indices.push_back(first + i);
}

void add_mesh(engine::Mesh& mesh, const engine::Mesh& part, Vec3 at, Vec3 stretch) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (auto v : part.vertices) {
        // Stretches first and moves after, so the stretch works about the part's own origin and
        // `at` is not scaled.
        v.position =
            Vec3{v.position.x * stretch.x, v.position.y * stretch.y, v.position.z * stretch.z} + at;
        mesh.vertices.push_back(v);
    }
    for (auto i : part.indices) mesh.indices.push_back(first + i);
}

void add_contact_shadow(engine::Model& m, engine::Scene& scene, float width, float length, Vec3 at,
                        const std::string& parent) {
    // One fixed name, so all these shadows in a scene share a material, and changing it changes
    // them all.
    auto& slot = scene.system<Palette>().materials["contact shadow"];
    if (!slot) {
        // Black, fading out towards its edge through the "blob" pattern's alpha.
        slot = engine::Material::make("contact shadow", {0.02f, 0.02f, 0.03f, 0.65f});
        slot->texture = "blob";
        slot->unlit = true;
    }
    m.add({"ContactShadow", engine::Mesh::plane(width, length), slot, at, {}, {1, 1, 1}, parent});
}

std::shared_ptr<const engine::Mesh> finished(engine::Mesh mesh) {
    // Must come before the wrap: the result is const. The mesh is taken by value, so callers move
    // theirs in to spare a copy.
    mesh.finish();
    return std::make_shared<const engine::Mesh>(std::move(mesh));
}

}  // namespace content::models
