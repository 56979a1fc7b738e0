#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// Axis-aligned box: min and max corners.
struct Bounds {
    Vec3 min{}, max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

// Triangle geometry in an object's local space, flat-shaded: every face has its own vertices, so
// each triangle's normal is its face's. Seen from the side its normal points to (x right, y up),
// a triangle's corners run counter-clockwise. Meshes are immutable and shared between renderers.
struct Mesh {
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec2 uv;  // texture coordinates, 0..1 across a face (or around a round side)
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    Bounds bounds;

    std::size_t triangle_count() const { return indices.size() / 3; }

    // The primitives, centred on the origin unless said otherwise. Round shapes have few sides on
    // purpose: the game's low-poly look.
    static std::shared_ptr<const Mesh> box(Vec3 size = {1, 1, 1});
    // Upright (along y), from -height/2 to +height/2.
    static std::shared_ptr<const Mesh> cylinder(float radius = 0.5f, float height = 1,
                                                int sides = 12);
    // A cone or a cut cone: bottom radius at -height/2, top radius at +height/2.
    static std::shared_ptr<const Mesh> cone(float bottom_radius = 0.5f, float top_radius = 0,
                                            float height = 1, int sides = 12);
    static std::shared_ptr<const Mesh> sphere(float radius = 0.5f, int sides = 12, int rings = 8);
    // Flat on the ground (x, z), facing up (+y).
    static std::shared_ptr<const Mesh> plane(float width = 1, float depth = 1);

    // Building blocks for shapes made in code: a triangle or a four-cornered face (corners in
    // order around it) with the normal it faces; the winding is put right from the normal.
    void add_triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Vec2 uva = {0, 0}, Vec2 uvb = {1, 0},
                      Vec2 uvc = {0, 1});
    void add_quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal);
    // Recomputes bounds from the vertices (after building by hand).
    void finish();
};

}  // namespace engine
