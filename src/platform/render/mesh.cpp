/*
 * Builds triangle geometry for the primitive shapes. Each shape works out corner points and hands
 * them, with an outward normal, to add_quad or add_triangle, which put the winding right and
 * append new vertices, so triangles never share one. The cone's side and the sphere then replace
 * the flat normals with smooth ones. finish() comes last because it takes the bounds from the
 * vertices present at that moment.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Mesh::add_triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Vec2 uva, Vec2 uvb, Vec2 uvc) {
    // In the engine's left-handed space a counter-clockwise triangle seen from the front has
    // cross(c - a, b - a) along its normal.
    if (dot(cross(c - a, b - a), normal) < 0) {
        // Exchanging two corners reverses the winding. Their texture coordinates go with them, or
        // the pattern would land on the wrong corners.
        std::swap(b, c);
        std::swap(uvb, uvc);
    }
    Vec3 n = normalized(normal);
    // Taken before the pushes, so the indices point at the new corners: a mesh holding 6 vertices
    // gets 6, 7, 8.
    auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, n, uva});
    vertices.push_back({b, n, uvb});
    vertices.push_back({c, n, uvc});
    indices.insert(indices.end(), {first, first + 1, first + 2});
}

void Mesh::add_quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Split along the diagonal a-c, so the corners must run in order around the face; a and c are
    // stored twice, six vertices in all.
    add_triangle(a, b, c, normal, {0, 0}, {1, 0}, {1, 1});
    add_triangle(a, c, d, normal, {0, 0}, {1, 1}, {0, 1});
}

void Mesh::finish() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starts from a real vertex, not from zero, so that a mesh lying away from the origin does not
    // get bounds stretched to reach it.
    bounds = {vertices[0].position, vertices[0].position};
    for (const Vertex& v : vertices) {
        bounds.min = {std::min(bounds.min.x, v.position.x), std::min(bounds.min.y, v.position.y),
                      std::min(bounds.min.z, v.position.z)};
        bounds.max = {std::max(bounds.max.x, v.position.x), std::max(bounds.max.y, v.position.y),
                      std::max(bounds.max.z, v.position.z)};
    }
}

std::shared_ptr<const Mesh> Mesh::box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    // Signs pick a corner: with size (2, 4, 6), corner(1, -1, 1) is (1, -2, 3).
    auto corner = [&](float sx, float sy, float sz) { return Vec3{sx * h.x, sy * h.y, sz * h.z}; };
    m->add_quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), {1, 0, 0});
    m->add_quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1),
                {-1, 0, 0});
    m->add_quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), {0, 1, 0});
    m->add_quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1),
                {0, -1, 0});
    m->add_quad(corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1), {0, 0, 1});
    m->add_quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1),
                {0, 0, -1});
    m->finish();
    return m;
}

std::shared_ptr<const Mesh> Mesh::cone(float bottom_radius, float top_radius, float height,
                                       int sides) {
    auto m = std::make_shared<Mesh>();
    // Fewer than three sides would enclose nothing.
    sides = std::max(sides, 3);
    float y0 = -height / 2, y1 = height / 2;
    auto around = [&](int i, float r, float y) {
        float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        return Vec3{r * std::cos(a), y, r * std::sin(a)};
    };
    // Each pass adds one side face and its wedge of the two caps. At the last i, i + 1 equals
    // sides, a full turn, which closes the shape.
    for (int i = 0; i < sides; ++i) {
        Vec3 b0 = around(i, bottom_radius, y0), b1 = around(i + 1, bottom_radius, y0);
        Vec3 t0 = around(i, top_radius, y1), t1 = around(i + 1, top_radius, y1);
        // The side face's normal: outwards through the middle of the face, tilted by the slope.
        Vec3 mid_out = normalized(around(i, 1, 0) + around(i + 1, 1, 0));
        // Radius lost per unit of height, used as the normal's upward tilt: radii 0.5 and 0 over
        // height 1 give 0.5, and a wider top gives a negative tilt. The lower limit avoids
        // dividing by a zero height.
        float slope = (bottom_radius - top_radius) / std::max(height, 1e-6f);
        Vec3 n = normalized(mid_out + Vec3{0, slope, 0});
        float u0 = static_cast<float>(i) / static_cast<float>(sides);
        float u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        // Marks where this side's vertices begin, so the smoothing loop leaves the caps with their
        // flat normals.
        const std::size_t side_first = m->vertices.size();
        if (top_radius > 0) {
            m->add_triangle(b0, b1, t1, n, {u0, 0}, {u1, 0}, {u1, 1});
            m->add_triangle(b0, t1, t0, n, {u0, 0}, {u1, 1}, {u0, 1});
        } else {
            // With no top radius t0 and t1 are the same point, so a second triangle would have no
            // area. The tip takes the u midway between the two edges.
            m->add_triangle(b0, b1, t0, n, {u0, 0}, {u1, 0}, {(u0 + u1) / 2, 1});
        }
        // The round side shades smoothly: each corner takes the normal of the surface there
        // (the tip of a cone, the face's own).
        for (std::size_t v = side_first; v < m->vertices.size(); ++v) {
            Vec3& normal = m->vertices[v].normal;
            const Vec3 p = m->vertices[v].position;
            // A point on the axis has no outward direction to normalise, so it is left alone.
            if (std::abs(p.x) + std::abs(p.z) > 1e-6f)
                normal = normalized(normalized(Vec3{p.x, 0, p.z}) + Vec3{0, slope, 0});
        }
        if (bottom_radius > 0) m->add_triangle({0, y0, 0}, b1, b0, {0, -1, 0});
        if (top_radius > 0) m->add_triangle({0, y1, 0}, t0, t1, {0, 1, 0});
    }
    m->finish();
    return m;
}

std::shared_ptr<const Mesh> Mesh::cylinder(float radius, float height, int sides) {
    // Equal radii make the slope 0, so the side normals come out horizontal.
    return cone(radius, radius, height, sides);
}

std::shared_ptr<const Mesh> Mesh::sphere(float radius, int sides, int rings) {
    auto m = std::make_shared<Mesh>();
    sides = std::max(sides, 3);
    rings = std::max(rings, 2);
    constexpr float pi = std::numbers::pi_v<float>;
    auto point = [&](int i, int j) {
        float around = 2 * pi * static_cast<float>(i) / static_cast<float>(sides);
        float down = pi * static_cast<float>(j) / static_cast<float>(rings);
        return Vec3{radius * std::sin(down) * std::cos(around), radius * std::cos(down),
                    radius * std::sin(down) * std::sin(around)};
    };
    // Rows run from the top pole (j = 0) down to the bottom one; the defaults of 12 sides and 8
    // rings give 168 triangles.
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < sides; ++i) {
            Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            Vec3 n = normalized(a + b + c + d);
            // In the top row a and b both fall on the pole, and in the bottom row c and d do, so
            // one triangle fills the face there.
            if (j == 0)
                m->add_triangle(a, c, d, n);
            else if (j == rings - 1)
                m->add_triangle(a, b, c, n);
            else
                m->add_quad(a, b, c, d, n);
        }
    }
    // Smooth: each corner takes the normal of the sphere there.
    for (auto& v : m->vertices) v.normal = normalized(v.position);
    m->finish();
    return m;
}

std::shared_ptr<const Mesh> Mesh::plane(float width, float depth) {
    auto m = std::make_shared<Mesh>();
    float x = width / 2, z = depth / 2;
    m->add_quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
    m->finish();
    return m;
}

}  // namespace engine
