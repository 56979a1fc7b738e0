#include "desktop/world_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/gl_api.h"
#include "desktop/gl_program.h"
#include "platform/core/glm_bridge.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/vehicle/vehicle.h"

namespace desktop {

// A merged batch's vertex: a mesh vertex with its material's colour and light.
struct WorldRenderer::BatchVertex {
    engine::Mesh::Vertex vertex;
    float colour[4];
    float emission[3];
};

namespace {

// The mesh shaders come in variants (TEXTURED, LAMPS, SHADOWS, BATCHED, VERTEX_FOG): a software
// renderer pays for every value carried to a pixel, so each surface gets only what it uses.
// Colour and the light of the sun and the sky are put together per vertex (exact for flat
// faces); lamps, the shadow and fog per pixel, or fog per vertex (VERTEX_FOG) on small faces,
// where the distance to the eye hardly bends across a triangle.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
#if BATCHED
layout(location = 3) in vec4 vertex_colour;
layout(location = 4) in vec3 vertex_emission;
#endif
uniform mat4 model;
uniform mat3 normal_matrix;
uniform mat4 view_projection;
uniform vec2 tex_offset;
uniform vec2 tex_scale;
uniform vec3 sun_direction;
uniform vec3 sun_colour;
uniform vec3 ambient;
uniform vec4 colour;
uniform vec3 emission;
uniform int unlit;
#if VERTEX_FOG
uniform vec3 eye;
uniform vec2 fog_curve;
out float v_fog;
#endif
#if SHADOWS
uniform mat4 shadow_vp;
out vec3 v_shadow;
out vec3 v_ambient;
out vec3 v_sun;
#else
out vec3 v_light;
#endif
#if LAMPS
out vec3 v_world;
out vec3 v_normal;
out vec3 v_base;
#endif
#if TEXTURED
out vec2 v_uv;
#endif
void main() {
    vec4 w = model * vec4(position, 1.0);
    vec3 n = normalize(normal_matrix * normal);
    vec3 base = colour.rgb;
    vec3 emit = emission;
#if BATCHED
    base *= vertex_colour.rgb;
    emit += vertex_emission;
#endif
    // Soft low-poly light: the ambient a little brighter on faces that look up.
    vec3 sky_light = unlit == 1 ? vec3(1.0) : ambient * (0.8 + 0.2 * n.y);
    vec3 sun_light = unlit == 1 ? vec3(0.0) : sun_colour * max(dot(n, -sun_direction), 0.0);
#if TEXTURED
    // The glow goes on after the pattern, in the fragment shader: a textured surface is one
    // material, its glow the same all over.
    vec3 glow = vec3(0.0);
    v_uv = uv * tex_scale + tex_offset;
#else
    vec3 glow = emit;
#endif
#if SHADOWS
    v_ambient = base * sky_light + glow;
    v_sun = base * sun_light;
    vec4 s = shadow_vp * w;
    v_shadow = s.xyz / s.w * 0.5 + 0.5;
#else
    v_light = base * (sky_light + sun_light) + glow;
#endif
#if LAMPS
    v_world = w.xyz;
    v_normal = n;
    v_base = base;
#endif
#if VERTEX_FOG
    v_fog = length(w.xyz - eye) * fog_curve.x + fog_curve.y;
#endif
    gl_Position = view_projection * w;
}
)";

const char* const kMeshFragment = R"(
#if SHADOWS
in vec3 v_shadow;
in vec3 v_ambient;
in vec3 v_sun;
uniform sampler2DShadow shadow_map;
uniform int shadow_mode;  // 1 one sample, 2 four
uniform float shadow_texel;
#else
in vec3 v_light;
#endif
#if LAMPS
in vec3 v_world;
in vec3 v_normal;
in vec3 v_base;
uniform int point_count;
uniform vec4 point_position[8];  // xyz, range: only the lamps that reach this object
uniform vec3 point_colour[8];    // colour x intensity
uniform vec3 point_direction[8];
uniform float point_cone[8];     // cosine of a spot's half angle; -2 for a lamp all round
#endif
#if TEXTURED
in vec2 v_uv;
uniform vec3 emission;
uniform sampler2D pattern;
uniform vec3 pane_glow;  // lit windows after dark (the "windows" pattern's panes)
#endif
uniform vec4 colour;
uniform vec3 fog_colour;
#if VERTEX_FOG
in float v_fog;
#else
// The distance to the eye from the pixel's place on the screen and its depth, with nothing
// carried from the vertices: the depth along the view (from 1 / w under a perspective, from z
// under an orthographic camera) times the length of the view ray through the pixel per unit of
// depth. The ray's slope is linear in the pixel's position (xy: scale, zw: offset).
uniform vec4 fog_ray;
uniform vec3 fog_depth;  // depth = x / w + y * z + z
uniform vec2 fog_curve;  // fog = clamp(distance * x + y, 0, 1)
#endif
out vec4 fragment;
#if SHADOWS
float sunlit() {
    if (any(lessThan(v_shadow, vec3(0.0))) || any(greaterThan(v_shadow, vec3(1.0)))) return 1.0;
    vec3 p = vec3(v_shadow.xy, v_shadow.z - 0.0015);
    if (shadow_mode == 1) return texture(shadow_map, p);
    float t = shadow_texel;
    return 0.25 * (texture(shadow_map, p + vec3(-t, -t, 0.0)) + texture(shadow_map, p + vec3(t, -t, 0.0)) +
                   texture(shadow_map, p + vec3(-t, t, 0.0)) + texture(shadow_map, p + vec3(t, t, 0.0)));
}
#endif
void main() {
#if SHADOWS
    vec3 lit = v_ambient + v_sun * (0.35 + 0.65 * sunlit());
#else
    vec3 lit = v_light;
#endif
#if LAMPS
    vec3 n = normalize(v_normal);
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < point_count; ++i) {
        vec3 d = point_position[i].xyz - v_world;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = max(1.0 - dist / point_position[i].w, 0.0);
        float spot = 1.0;
        if (point_cone[i] > -1.5)
            spot = smoothstep(point_cone[i], point_cone[i] + 0.08, dot(-l, point_direction[i]));
        lamps += point_colour[i] * (max(dot(n, l), 0.0) * 0.7 + 0.3) * fall * fall * spot;
    }
    lit += v_base * lamps;
#endif
    float alpha = colour.a;
#if TEXTURED
    vec4 t = texture(pattern, v_uv);
    lit = lit * t.rgb + emission + pane_glow * clamp((1.0 - t.r) / 0.65, 0.0, 1.0);
    alpha *= t.a;
#endif
#if VERTEX_FOG
    float f = clamp(v_fog, 0.0, 1.0);
#else
    vec2 slope = gl_FragCoord.xy * fog_ray.xy + fog_ray.zw;
    float depth = fog_depth.x / gl_FragCoord.w + fog_depth.y * gl_FragCoord.z + fog_depth.z;
    float f = clamp(depth * sqrt(1.0 + dot(slope, slope)) * fog_curve.x + fog_curve.y, 0.0, 1.0);
#endif
    fragment = vec4(mix(lit, fog_colour, f), alpha);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 light_mvp;
void main() { gl_Position = light_mvp * vec4(position, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// A triangle that covers the screen, at the far plane.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 inverse_view_projection;
out vec3 v_ray;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    // Points on the near and far planes are a plane's distance from the eye all over the
    // screen, so the ray between them interpolates exactly across the triangle.
    vec4 a = inverse_view_projection * vec4(p, -1.0, 1.0);
    vec4 b = inverse_view_projection * vec4(p, 1.0, 1.0);
    v_ray = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 sun_direction;
uniform vec3 sun_colour;
out vec4 fragment;
void main() {
    vec3 dir = normalize(v_ray);
    // Below the horizon the sky stays the horizon's (the fog's) colour for a while, so the
    // world's edge past the draw distance melts into it.
    vec3 c = dir.y >= 0.0 ? mix(horizon, zenith, sqrt(dir.y))
                          : mix(horizon, ground, smoothstep(0.08, 0.6, -dir.y));
    float sun = max(dot(dir, -sun_direction), 0.0);
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    c += sun_colour * (step(0.9994, sun) * 1.5 + s16 * 0.2);
    fragment = vec4(c, 1.0);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 uv;  // z: 1 for a streak, 0 for a round blob
layout(location = 2) in vec4 colour;
uniform mat4 view_projection;
out vec3 v_uv;
out vec4 v_colour;
out vec3 v_world;
void main() {
    v_uv = uv;
    v_colour = colour;
    v_world = position;
    gl_Position = view_projection * vec4(position, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec3 v_uv;
in vec4 v_colour;
in vec3 v_world;
uniform vec3 eye;
uniform vec3 fog_colour;
uniform float fog_start;
uniform float fog_end;
out vec4 fragment;
void main() {
    vec2 p = v_uv.xy * 2.0 - 1.0;
    float edge = v_uv.z > 0.5 ? 1.0 - abs(p.x) : 1.0 - smoothstep(0.45, 1.0, length(p));
    if (edge <= 0.0) discard;
    float f = clamp((length(v_world - eye) - fog_start) / max(fog_end - fog_start, 1e-3), 0.0, 1.0);
    fragment = vec4(mix(v_colour.rgb, fog_colour, f), v_colour.a * edge);
}
)";

glm::vec3 rgb(engine::Color c) {
    return {c.r, c.g, c.b};
}

// The six planes of the view (a x + b y + c z + d >= 0 inside), from the view-projection.
std::array<glm::vec4, 6> frustum_planes(const glm::mat4& vp) {
    glm::mat4 m = glm::transpose(vp);
    std::array<glm::vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                       m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

bool sphere_outside(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

// The patterns materials name, 64 x 64, white where the material's colour shows in full.
std::vector<std::uint8_t> pattern_pixels(const std::string& name, bool& known) {
    constexpr int n = 64;
    std::vector<std::uint8_t> px(n * n * 4, 255);
    known = true;
    auto set = [&](int x, int y, float v) {
        auto g = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
        std::size_t i = static_cast<std::size_t>(y * n + x) * 4;
        px[i] = px[i + 1] = px[i + 2] = g;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float v = 1;
            if (name == "arrows") {  // chevrons pointing along +u
                int d = (x - std::abs(y - n / 2) + n) % (n / 2);
                v = d < n / 8 ? 1.0f : 0.18f;
            } else if (name == "stripes") {
                v = ((x + y) / 8) % 2 ? 1.0f : 0.2f;
            } else if (name == "windows") {  // a wall with two rows of two panes
                int cx = x % 32, cy = y % 32;
                v = (cx >= 6 && cx < 26 && cy >= 8 && cy < 26) ? 0.35f : 1.0f;
            } else if (name == "checker") {
                v = ((x / 8) + (y / 8)) % 2 ? 1.0f : 0.55f;
            } else {
                known = false;
            }
            set(x, y, v);
        }
    return px;
}

struct ParticleVertex {
    float x, y, z, u, v, streak, r, g, b, a;
};

}  // namespace

WorldRenderer::WorldRenderer() = default;

WorldRenderer::~WorldRenderer() {
    if (!ready_) return;
    auto free_mesh = [](GpuMesh& gpu) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        glDeleteVertexArrays(1, &gpu.vao);
    };
    for (auto& [mesh, gpu] : meshes_) free_mesh(gpu);
    for (auto& [key, batch] : batches_) free_mesh(batch->gpu);
    if (frame_gpu_.vao) free_mesh(frame_gpu_);
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_texture_) glDeleteTextures(1, &shadow_texture_);
    glDeleteBuffers(1, &particle_vbo_);
    glDeleteVertexArrays(1, &particle_vao_);
    glDeleteVertexArrays(1, &sky_vao_);
    for (auto& p : mesh_programs_) glDeleteProgram(p.id);
    glDeleteProgram(sky_program_);
    glDeleteProgram(particle_program_);
    glDeleteProgram(shadow_program_);
}

bool WorldRenderer::init(std::string& error) {
    if (!link_program(kSkyVertex, kSkyFragment, "3D shader", sky_program_, error) ||
        !link_program(kParticleVertex, kParticleFragment, "3D shader", particle_program_, error) ||
        !link_program(kShadowVertex, kShadowFragment, "3D shader", shadow_program_, error))
        return false;
    auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    for (int v = 0; v < static_cast<int>(mesh_programs_.size()); ++v) {
        std::string head = std::string("#version 330 core\n") + "#define TEXTURED " +
                           std::to_string(v & kTextured ? 1 : 0) + "\n" + "#define LAMPS " +
                           std::to_string(v & kLamps ? 1 : 0) + "\n" + "#define SHADOWS " +
                           std::to_string(v & kShadows ? 1 : 0) + "\n" + "#define BATCHED " +
                           std::to_string(v & kBatched ? 1 : 0) + "\n" + "#define VERTEX_FOG " +
                           std::to_string(v & kVertexFog ? 1 : 0) + "\n";
        std::string vertex = head + kMeshVertex, fragment = head + kMeshFragment;
        MeshProgram& mp = mesh_programs_[static_cast<std::size_t>(v)];
        if (!link_program(vertex.c_str(), fragment.c_str(), "3D shader", mp.id, error))
            return false;
        GLuint m = mp.id;
        mp.u = {u(m, "model"),          u(m, "normal_matrix"), u(m, "view_projection"),
                u(m, "colour"),         u(m, "emission"),      u(m, "unlit"),
                u(m, "textured"),       u(m, "pattern"),       u(m, "tex_offset"),
                u(m, "tex_scale"),      u(m, "sun_direction"), u(m, "sun_colour"),
                u(m, "ambient"),        u(m, "point_count"),   u(m, "point_mask"),
                u(m, "point_position"), u(m, "point_colour"),  u(m, "point_direction"),
                u(m, "point_cone"),     u(m, "eye"),           u(m, "fog_colour"),
                u(m, "fog_start"),      u(m, "fog_end"),       u(m, "pane_glow"),
                u(m, "shadow_map"),     u(m, "shadow_vp"),     u(m, "shadow_mode"),
                u(m, "shadow_texel"),   u(m, "fog_ray"),       u(m, "fog_depth"),
                u(m, "fog_curve")};
    }
    GLuint s = sky_program_;
    su_ = {u(s, "inverse_view_projection"), u(s, "zenith"),    u(s, "horizon"), u(s, "ground"),
           u(s, "sun_direction"),           u(s, "sun_colour")};
    GLuint p = particle_program_;
    pu_ = {u(p, "view_projection"), u(p, "eye"), u(p, "fog_colour"), u(p, "fog_start"),
           u(p, "fog_end")};
    shadow_mvp_ = u(shadow_program_, "light_mvp");

    glGenVertexArrays(1, &sky_vao_);
    glGenVertexArrays(1, &particle_vao_);
    glGenBuffers(1, &particle_vbo_);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    const GLsizei stride = sizeof(ParticleVertex);
    float_attribute(0, 3, stride, offsetof(ParticleVertex, x));
    float_attribute(1, 3, stride, offsetof(ParticleVertex, u));
    float_attribute(2, 4, stride, offsetof(ParticleVertex, r));
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

namespace {

// Uploads vertices and indices into a vertex array and its two buffers, made on first use.
template <typename V>
void upload_buffers(unsigned& vao, unsigned& vbo, unsigned& ibo, const std::vector<V>& vertices,
                    const std::vector<std::uint32_t>& indices) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

// Attributes 0 to 2 (position, normal, uv) of a mesh vertex lying `base` bytes into each vertex.
void mesh_vertex_attributes(GLsizei stride, std::size_t base) {
    float_attribute(0, 3, stride, base + offsetof(engine::Mesh::Vertex, position));
    float_attribute(1, 3, stride, base + offsetof(engine::Mesh::Vertex, normal));
    float_attribute(2, 2, stride, base + offsetof(engine::Mesh::Vertex, uv));
}

// Fills a vertex array and index buffer with mesh vertices (positions, normals, uvs).
void fill_buffers(unsigned& vao, unsigned& vbo, unsigned& ibo,
                  const std::vector<engine::Mesh::Vertex>& vertices,
                  const std::vector<std::uint32_t>& indices) {
    upload_buffers(vao, vbo, ibo, vertices, indices);
    mesh_vertex_attributes(sizeof(engine::Mesh::Vertex), 0);
}

using BatchVertex = WorldRenderer::BatchVertex;

void fill_batch_buffers(unsigned& vao, unsigned& vbo, unsigned& ibo,
                        const std::vector<BatchVertex>& vertices,
                        const std::vector<std::uint32_t>& indices) {
    upload_buffers(vao, vbo, ibo, vertices, indices);
    const GLsizei stride = sizeof(BatchVertex);
    mesh_vertex_attributes(stride, offsetof(BatchVertex, vertex));
    float_attribute(3, 4, stride, offsetof(BatchVertex, colour));
    float_attribute(4, 3, stride, offsetof(BatchVertex, emission));
}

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

// A mesh's vertices under a transform, in its material's colour, and its triangles, added to a
// merged buffer.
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

// Near enough to call a transform unchanged (an anchor's inverse brings rounding with it).
bool same_matrix(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f) return false;
    return true;
}

// The poses of an object and its parents below its anchor, as they were last seen; true when
// one of them is a vehicle, whose drawn place is not its pose.
bool remember_poses(const engine::SceneObject& o, const engine::SceneObject* anchor,
                    std::vector<WorldRenderer::Pose>& poses) {
    poses.clear();
    bool vehicle = false;
    for (const engine::SceneObject* at = &o; at && at != anchor; at = at->parent()) {
        poses.push_back({at, at->local_position(), at->local_rotation(), at->local_scale()});
        vehicle = vehicle || at->get<engine::Vehicle>();
    }
    return vehicle;
}

bool same_poses(const engine::SceneObject& o, const engine::SceneObject* anchor,
                const std::vector<WorldRenderer::Pose>& poses) {
    std::size_t i = 0;
    for (const engine::SceneObject* at = &o; at != anchor; at = at->parent(), ++i) {
        if (!at || i == poses.size()) return false;
        const WorldRenderer::Pose& p = poses[i];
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

// The sphere around a mesh's bounds under a transform.
void bounding_sphere(const engine::Mesh& mesh, const glm::mat4& m, glm::vec3& centre,
                     float& radius) {
    glm::vec3 c = engine::to_glm(mesh.bounds.center());
    centre = glm::vec3(m * glm::vec4(c, 1));
    float stretch = std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    radius = glm::length(engine::to_glm(mesh.bounds.size())) / 2 * stretch;
}

float brightest(glm::vec3 c) {
    return std::max({c.r, c.g, c.b});
}

bool see_through(const engine::Material* m) {
    return m && m->drawn_color().a < 0.999f;
}

}  // namespace

const WorldRenderer::GpuMesh& WorldRenderer::upload(
    const std::shared_ptr<const engine::Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && !it->second.source.expired()) return it->second;
    GpuMesh gpu;
    if (it != meshes_.end()) gpu = it->second;  // a dead mesh's buffers, reused
    gpu.source = mesh;
    fill_buffers(gpu.vao, gpu.vbo, gpu.ibo, mesh->vertices, mesh->indices);
    gpu.index_count = static_cast<int>(mesh->indices.size());
    return meshes_[mesh.get()] = gpu;
}

void WorldRenderer::forget_dead_meshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned WorldRenderer::texture(const std::string& name) {
    if (name.empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    bool known = false;
    std::vector<std::uint8_t> px = pattern_pixels(name, known);
    GLuint tex = 0;
    if (known) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    return textures_[name] = tex;  // 0 for a name no pattern has: a plain colour
}

const WorldRenderer::AnchorPlace& WorldRenderer::anchor_place(const engine::SceneObject* anchor) {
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
const WorldRenderer::Look& WorldRenderer::look(const engine::Material& m) {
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
    l.merged = !m.unlit && !see_through(&m) && l.changes < 3 && (!patterned || texture(m.texture));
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

WorldRenderer::AnchorWatch& WorldRenderer::watch(const engine::SceneObject& anchor) {
    AnchorWatch& w = watches_[&anchor];
    if (w.object != &anchor) w = {engine::Ref<const engine::SceneObject>(&anchor)};
    w.used = frame_;
    return w;
}

// Nothing at or below the anchor changed since the last look: its renderers keep their places.
bool WorldRenderer::untouched(AnchorWatch& w, std::uint64_t since) {
    if (w.checked != frame_) {
        w.checked = frame_;
        const engine::SceneObject* o = w.object.get();
        w.untouched = since > 0 && o && !o->subtree_changed_since(since);
    }
    w.used = frame_;
    return w.untouched;
}

// Sorts the scene's renderers into batches (those that keep their place) and loose ones (those
// that move, or have not kept still long enough), following every change of place, mesh or
// material.
void WorldRenderer::track(engine::Scene& scene, const engine::RenderWorld& world,
                          std::vector<const engine::MeshRenderer*>& loose,
                          std::vector<glm::mat4>& loose_matrices) {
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
        if (fresh || t.follows_vehicle || !t.watch || !untouched(*t.watch, since)) {
            anchor = top_of(r->object());
            if (fresh || t.follows_vehicle || !same_poses(r->object(), anchor, t.poses)) {
                relative = anchor == &r->object()
                               ? glm::mat4(1)
                               : anchor_place(anchor).inverse * r->world_matrix();
                t.follows_vehicle = remember_poses(r->object(), anchor, t.poses);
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
            if (b.gpu.vao) {
                glDeleteBuffers(1, &b.gpu.vbo);
                glDeleteBuffers(1, &b.gpu.ibo);
                glDeleteVertexArrays(1, &b.gpu.vao);
            }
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
void WorldRenderer::rebuild(Batch& batch) {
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
    fill_batch_buffers(batch.gpu.vao, batch.gpu.vbo, batch.gpu.ibo, vertices, indices);
    batch.gpu.index_count = static_cast<int>(indices.size());
    batch.centre = (lo + hi) * 0.5f;
    batch.radius = glm::length(hi - lo) / 2;
    batch.dirty = false;
}

void WorldRenderer::draw_shadow_map(const std::vector<const engine::MeshRenderer*>& loose,
                                    const std::vector<glm::mat4>& loose_matrices,
                                    const glm::mat4& light_vp) {
    GLint previous_fbo = 0, viewport[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (shadow_size_ != quality_.shadow_map) {
        if (!shadow_texture_) glGenTextures(1, &shadow_texture_);
        glBindTexture(GL_TEXTURE_2D, shadow_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, quality_.shadow_map,
                     quality_.shadow_map, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_,
                               0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        shadow_size_ = quality_.shadow_map;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, shadow_size_, shadow_size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);  // thin parts (signs, leaves) cast from either side
    glUseProgram(shadow_program_);
    auto planes = frustum_planes(light_vp);
    for (auto& [key, batch] : batches_) {
        const glm::mat4& place = anchor_matrix(batch->anchor);
        glm::vec3 centre = glm::vec3(place * glm::vec4(batch->centre, 1));
        if (see_through(batch->material.get()) || sphere_outside(planes, centre, batch->radius))
            continue;
        glm::mat4 mvp = light_vp * place;
        glUniformMatrix4fv(shadow_mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(batch->gpu.vao);
        glDrawElements(GL_TRIANGLES, batch->gpu.index_count, GL_UNSIGNED_INT, nullptr);
        ++stats_.draw_calls;
    }
    for (std::size_t i = 0; i < loose.size(); ++i) {
        const engine::MeshRenderer& r = *loose[i];
        if (!r.cast_shadows || see_through(r.material.get())) continue;
        glm::vec3 c;
        float radius;
        bounding_sphere(*r.mesh, loose_matrices[i], c, radius);
        if (sphere_outside(planes, c, radius)) continue;
        glm::mat4 mvp = light_vp * loose_matrices[i];
        glUniformMatrix4fv(shadow_mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(upload(r.mesh).vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.mesh->indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        ++stats_.draw_calls;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_fbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void WorldRenderer::draw_sky(const engine::Scene& scene, const glm::mat4& inverse_vp,
                             glm::vec3 sun_dir, glm::vec3 sun_colour) {
    const engine::RenderWorld* world = scene.find_system<engine::RenderWorld>();
    if (!world || !world->sky) return;
    const engine::Material& sky = *world->sky;
    // Drawn after the opaque meshes at the far plane, only where nothing stands: the software
    // renderer then shades the sky's pixels once.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_program_);
    glUniformMatrix4fv(su_.inverse_view_projection, 1, GL_FALSE, glm::value_ptr(inverse_vp));
    glUniform3fv(su_.zenith, 1, glm::value_ptr(rgb(sky.color)));
    glUniform3fv(su_.horizon, 1, glm::value_ptr(rgb(sky.get_color("_HorizonColor"))));
    glUniform3fv(su_.ground, 1, glm::value_ptr(rgb(sky.get_color("_GroundColor"))));
    glUniform3fv(su_.sun_direction, 1, glm::value_ptr(sun_dir));
    glUniform3fv(su_.sun_colour, 1, glm::value_ptr(sun_colour));
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

bool WorldRenderer::draw(engine::Scene& scene, const engine::Camera& camera) {
    stats_ = {};
    ++frame_;
    engine::RenderWorld* world = scene.find_system<engine::RenderWorld>();
    if (!ready_ || !world) return false;
    bool sky = world->sky && camera.clear == engine::CameraClear::Sky;
    if (world->renderers().empty() && world->effects().empty() && !sky) return false;

    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    float aspect = viewport[3] > 0
                       ? static_cast<float>(viewport[2]) / static_cast<float>(viewport[3])
                       : camera.aspect();
    glm::mat4 view = camera.view_matrix();
    glm::mat4 projection = camera.projection_matrix(aspect);
    glm::mat4 vp = projection * view;
    glm::vec3 eye = engine::to_glm(camera.object().position());
    glm::vec3 forward =
        glm::normalize(engine::to_glm(camera.object().rotation() * engine::Vec3{0, 0, 1}));

    glDisable(GL_BLEND);

    // Rain: a heavier, greyer sky lets less light through and closes the view in.
    bool raining = false;
    for (const engine::Effect* fx : world->effects())
        if (fx->style.kind == engine::EffectKind::Rain && fx->emitting()) raining = true;

    // Nothing is drawn past the preset's draw distance; the fog reaches its full colour there,
    // so nothing pops in or out at the edge.
    float draw_distance = std::min(camera.far_clip, std::max(quality_.draw_distance, 1.0f));
    if (camera.orthographic) draw_distance = camera.far_clip;
    float fog_end = world->fog.enabled ? draw_distance : 1e9f;
    float fog_fraction = std::clamp(world->fog.start, 0.0f, 1.0f) * (raining ? 0.6f : 1.0f);
    float fog_start = world->fog.enabled ? draw_distance * fog_fraction : 1e9f;
    // Fog takes the sky's horizon, or the camera's flat colour when no sky is drawn.
    engine::Color fog = world->fog_color();
    if (world->fog.use_sky_color && !sky) fog = camera.background;
    glm::vec3 fog_colour = rgb(fog);
    if (raining) fog_colour = glm::mix(fog_colour, glm::vec3(brightest(fog_colour) * 0.7f), 0.6f);

    // The sun in its sky's daylight colour; the ambient dimmed and tinted by the sky, so that a
    // dusk or night sky darkens the whole scene with it.
    glm::vec3 sun_dir(0, -1, 0), sun_colour(0);
    engine::Light* sun = world->sun();
    if (sun) {
        sun_dir = glm::normalize(engine::to_glm(sun->direction()));
        glm::vec3 tone = world->sky && world->sky->has_color("_SunColor")
                             ? rgb(world->sky->get_color("_SunColor"))
                             : rgb(sun->color);
        sun_colour = tone * sun->intensity;
    }
    glm::vec3 sky_sun = sun_colour;
    glm::vec3 ambient = rgb(world->ambient);
    if (world->sky) {
        glm::vec3 mid =
            (rgb(world->sky->color) + rgb(world->sky->get_color("_HorizonColor"))) * 0.5f;
        float luma = glm::dot(mid, glm::vec3(0.3f, 0.55f, 0.15f));
        float strength = std::clamp(luma / 0.7f, 0.2f, 1.1f);
        glm::vec3 tint = glm::mix(glm::vec3(1), mid / std::max(brightest(mid), 1e-3f), 0.35f);
        ambient *= strength * tint;
    }
    if (raining) {
        sun_colour *= 0.45f;
        ambient *= 0.8f;
    }
    // After dark the windows' panes glow, as rooms are lit.
    const float daylight = sun ? brightest(sun_colour) : 0.0f;
    const float dark = std::clamp((0.6f - daylight) / 0.35f, 0.0f, 1.0f);
    glm::vec3 pane_glow = glm::vec3(1.0f, 0.8f, 0.45f) * (0.75f * dark);

    // What stood still is merged; the rest is drawn alone.
    std::vector<const engine::MeshRenderer*>& loose = loose_;
    std::vector<glm::mat4>& loose_matrices = loose_matrices_;
    loose.clear();
    loose_matrices.clear();
    track(scene, *world, loose, loose_matrices);

    // The sun's shadow map: an orthographic view from the sun over the ground around what the
    // camera looks at, snapped to whole texels so the shadows' edges hold still as it moves.
    glm::mat4 shadow_vp(0);
    bool shadows =
        quality_.shadow_map > 0 && sun && sun->shadows && daylight > 0.05f && !camera.orthographic;
    if (shadows) {
        const float half = std::max(quality_.shadow_extent, 10.0f) / 2;
        glm::vec3 focus = eye + glm::vec3(forward.x, 0, forward.z) * (half * 0.7f);
        glm::vec3 up = std::abs(sun_dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 light_view = glm::lookAt(glm::vec3(0), sun_dir, up);
        glm::vec3 f = glm::vec3(light_view * glm::vec4(focus, 1));
        const float texel = 2 * half / static_cast<float>(quality_.shadow_map);
        f.x = std::floor(f.x / texel) * texel;
        f.y = std::floor(f.y / texel) * texel;
        glm::mat4 light_projection =
            glm::ortho(f.x - half, f.x + half, f.y - half, f.y + half, -f.z - 300, -f.z + 300);
        shadow_vp = light_projection * light_view;
        draw_shadow_map(loose, loose_matrices, shadow_vp);
        stats_.shadows = true;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    }
    glActiveTexture(GL_TEXTURE0);

    // The lamps nearest the camera.
    std::vector<engine::Light*>& lamps = lamps_;
    lamps.clear();
    for (engine::Light* l : world->lights())
        if (l->kind != engine::LightKind::Directional && l->intensity > 0) lamps.push_back(l);
    auto distance_to_eye = [&](engine::Light* l) {
        return glm::length(engine::to_glm(l->object().position()) - eye) - l->range;
    };
    std::stable_sort(lamps.begin(), lamps.end(),
                     [&](auto* a, auto* b) { return distance_to_eye(a) < distance_to_eye(b); });
    const auto lamp_limit =
        static_cast<std::size_t>(std::clamp(quality_.lamps, 0, kMaxPointLights));
    if (lamps.size() > lamp_limit) lamps.resize(lamp_limit);
    std::array<glm::vec4, kMaxPointLights> lamp_pos{};
    std::array<glm::vec3, kMaxPointLights> lamp_colour{}, lamp_dir{};
    std::array<float, kMaxPointLights> lamp_cone{};
    for (std::size_t i = 0; i < lamps.size(); ++i) {
        const engine::Light& l = *lamps[i];
        lamp_pos[i] = glm::vec4(engine::to_glm(l.object().position()), std::max(l.range, 0.01f));
        lamp_colour[i] = rgb(l.color) * l.intensity;
        lamp_dir[i] = engine::to_glm(l.direction());
        lamp_cone[i] = l.kind == engine::LightKind::Spot
                           ? std::cos(glm::radians(std::clamp(l.spot_angle, 1.0f, 179.0f) / 2))
                           : -2.0f;
    }
    // The fog's distance worked out per pixel from its screen place and depth (see the shader).
    glm::vec4 fog_ray(0);
    glm::vec3 fog_depth(1, 0, 0);
    if (camera.orthographic) {
        fog_depth = {0, camera.far_clip - camera.near_clip, camera.near_clip};
    } else {
        const float vx = static_cast<float>(viewport[0]), vy = static_cast<float>(viewport[1]);
        const float vw = static_cast<float>(std::max(viewport[2], 1));
        const float vh = static_cast<float>(std::max(viewport[3], 1));
        const float p00 = projection[0][0], p11 = projection[1][1];
        fog_ray = {2 / (vw * p00), 2 / (vh * p11), (projection[2][0] - 1 - 2 * vx / vw) / p00,
                   (projection[2][1] - 1 - 2 * vy / vh) / p11};
    }
    const float fog_span = std::max(fog_end - fog_start, 1e-3f);
    const glm::vec2 fog_curve(1 / fog_span, -fog_start / fog_span);
    // Each variant in use gets the frame's values once, when first used this frame.
    const int shadow_mode = shadows ? (quality_.soft_shadows ? 2 : 1) : 0;
    auto set_frame_uniforms = [&](const MeshUniforms& u) {
        glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(u.eye, 1, glm::value_ptr(eye));
        glUniform3fv(u.fog_colour, 1, glm::value_ptr(fog_colour));
        glUniform4fv(u.fog_ray, 1, glm::value_ptr(fog_ray));
        glUniform3fv(u.fog_depth, 1, glm::value_ptr(fog_depth));
        glUniform2fv(u.fog_curve, 1, glm::value_ptr(fog_curve));
        glUniform3fv(u.ambient, 1, glm::value_ptr(ambient));
        glUniform3fv(u.sun_direction, 1, glm::value_ptr(sun_dir));
        glUniform3fv(u.sun_colour, 1, glm::value_ptr(sun_colour));
        glUniform1i(u.pattern, 0);
        glUniform1i(u.shadow_map, 1);
        glUniformMatrix4fv(u.shadow_vp, 1, GL_FALSE, glm::value_ptr(shadow_vp));
        glUniform1i(u.shadow_mode, shadow_mode);
        glUniform1f(u.shadow_texel,
                    shadows ? 1.0f / static_cast<float>(quality_.shadow_map) : 0.0f);
    };
    auto lamps_reaching = [&](glm::vec3 centre, float radius) {
        int reached = 0;
        for (std::size_t i = 0; i < lamps.size(); ++i)
            if (glm::length(glm::vec3(lamp_pos[i]) - centre) < radius + lamp_pos[i].w)
                reached |= 1 << i;
        return reached;
    };

    // Opaque surfaces nearest first, what stands before what lies flat under it (the depth
    // buffer sorts them, and a software renderer then shades most hidden pixels not at all),
    // then see-through ones from the farthest to the nearest over them.
    auto planes = frustum_planes(vp);
    auto out_of_view = [&](glm::vec3 centre, float radius) {
        return sphere_outside(planes, centre, radius) ||
               glm::length(centre - eye) - radius > draw_distance;
    };
    static const engine::Material kPlain("plain", {1, 1, 1, 1});
    std::vector<Item>& opaque = opaque_;
    std::vector<Item>& clear = clear_;
    opaque.clear();
    clear.clear();
    for (auto& [key, batch] : batches_) {
        const glm::mat4& place = anchor_matrix(batch->anchor);
        glm::vec3 centre = glm::vec3(place * glm::vec4(batch->centre, 1));
        if (out_of_view(centre, batch->radius)) {
            stats_.culled += static_cast<int>(batch->members.size());
            continue;
        }
        if (see_through(batch->material.get())) {
            // Faded since it was merged: drawn member by member, sorted with the see-through.
            for (const engine::MeshRenderer* r : batch->members) {
                loose.push_back(r);
                loose_matrices.push_back(r->world_matrix());
            }
            continue;
        }
        const engine::Material* m = batch->material ? batch->material.get() : &kPlain;
        const std::size_t first_piece = opaque.size();
        float nearest = 1e30f;
        for (const Piece& piece : batch->pieces) {
            glm::vec3 at = glm::vec3(place * glm::vec4(piece.centre, 1));
            if (batch->pieces.size() > 1 && out_of_view(at, piece.radius)) continue;
            const float distance = glm::length(at - eye);
            nearest = std::min(nearest, distance);
            opaque.push_back({m, &batch->gpu, place, distance, lamps_reaching(at, piece.radius),
                              true, piece.first, piece.count, piece.layer, piece.small});
        }
        for (std::size_t i = first_piece; i < opaque.size(); ++i)
            opaque[i].group_distance = nearest;
        stats_.meshes += static_cast<int>(batch->members.size());
        ++stats_.batches;
    }
    // Small moving meshes of plain colours (wheels, doors, arms and legs) are put together
    // afresh every frame, in the world's space, into one buffer: a draw call costs more than
    // moving a few dozen vertices.
    frame_vertices_.clear();
    frame_indices_.clear();
    merged_.clear();
    float nearest_merged = 1e30f;
    for (std::size_t i = 0; i < loose.size(); ++i) {
        const engine::MeshRenderer* r = loose[i];
        glm::vec3 centre;
        float radius;
        bounding_sphere(*r->mesh, loose_matrices[i], centre, radius);
        if (out_of_view(centre, radius)) {
            ++stats_.culled;
            continue;
        }
        static const engine::Material kUnpainted;
        const engine::Material* m = r->material ? r->material.get() : &kUnpainted;
        const float height =
            r->mesh->bounds.size().y * glm::length(glm::vec3(loose_matrices[i][1]));
        const Layer layer = radius > 2 * kPieceCell ? Layer::Huge
                            : height < kFlatHeight  ? Layer::Flat
                                                    : Layer::Standing;
        const bool merge = !see_through(m) && m->texture.empty() && look(*m).merged &&
                           r->mesh->vertices.size() <= kMergedVertices;
        Item item{merge ? &kPlain : m,
                  merge ? &frame_gpu_ : &upload(r->mesh),
                  merge ? glm::mat4(1) : loose_matrices[i],
                  glm::length(centre - eye),
                  lamps_reaching(centre, radius),
                  merge,
                  0,
                  static_cast<int>(r->mesh->indices.size()),
                  layer,
                  2 * radius < kVertexFogSize};
        item.group_distance = item.distance;
        if (merge) {
            item.first = static_cast<int>(frame_indices_.size());
            append_world_mesh(*r->mesh, loose_matrices[i], m->drawn_color(), m->emission(),
                              frame_vertices_, frame_indices_);
            nearest_merged = std::min(nearest_merged, item.distance);
            merged_.push_back(opaque.size());
        }
        (see_through(m) ? clear : opaque).push_back(item);
        ++stats_.meshes;
    }
    for (std::size_t i : merged_) opaque[i].group_distance = nearest_merged;
    if (!frame_indices_.empty())
        fill_batch_buffers(frame_gpu_.vao, frame_gpu_.vbo, frame_gpu_.ibo, frame_vertices_,
                           frame_indices_);
    // Fog per vertex on small things standing (buildings, trees, cars) where the preset allows
    // it; the ground, the roads and anything big keep it per pixel, the distance to the eye
    // bending too much across their triangles.
    const bool vertex_fog = quality_.vertex_fog && !camera.orthographic;
    auto variant_of = [&](const Item& item) {
        const engine::Material& m = *item.material;
        return (texture(m.texture) ? kTextured : 0) | (item.lamps && !m.unlit ? kLamps : 0) |
               (shadows && !m.unlit ? kShadows : 0) | (item.batched ? kBatched : 0) |
               (vertex_fog && item.layer == Layer::Standing && item.small ? kVertexFog : 0);
    };
    for (Item& item : opaque) item.variant = variant_of(item);
    for (Item& item : clear) item.variant = variant_of(item);
    // Within a layer by shader (a software renderer pays most for switching programs), then
    // nearest first, a batch's pieces together (drawn with one call).
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layer, a.variant, a.group_distance, a.gpu, a.distance) <
               std::tie(b.layer, b.variant, b.group_distance, b.gpu, b.distance);
    });
    std::sort(clear.begin(), clear.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    unsigned bound_texture = ~0u;
    const engine::Material* current = nullptr;
    const MeshProgram* program = nullptr;
    int current_lamps = -1;
    GLenum front_face = GL_CCW;
    glFrontFace(GL_CCW);
    const glm::mat4* current_model = nullptr;
    unsigned bound_vao = 0;
    auto set_state = [&](const Item& item) {
        const engine::Material& m = *item.material;
        unsigned tex = texture(m.texture);
        const bool lamps_on = item.lamps && !m.unlit;
        MeshProgram& wanted = mesh_programs_[static_cast<std::size_t>(item.variant)];
        if (&wanted != program) {
            program = &wanted;
            glUseProgram(wanted.id);
            if (wanted.frame != frame_) {
                set_frame_uniforms(wanted.u);
                wanted.frame = frame_;
            }
            current = nullptr;
            current_lamps = -1;
            current_model = nullptr;
        }
        const MeshUniforms& u = program->u;
        if (item.material != current) {
            current = item.material;
            engine::Color c = m.drawn_color();
            glUniform4f(u.colour, c.r, c.g, c.b, c.a);
            glUniform3fv(u.emission, 1, glm::value_ptr(rgb(m.emission())));
            glUniform1i(u.unlit, m.unlit ? 1 : 0);
            if (tex && tex != bound_texture) {
                glBindTexture(GL_TEXTURE_2D, tex);
                bound_texture = tex;
            }
            glm::vec3 glow = m.texture == "windows" ? pane_glow : glm::vec3(0);
            glUniform3fv(u.pane_glow, 1, glm::value_ptr(glow));
            glUniform2f(u.tex_offset, m.texture_offset.x, m.texture_offset.y);
            glUniform2f(u.tex_scale, m.texture_scale.x, m.texture_scale.y);
        }
        if (!current_model || *current_model != item.model) {
            current_model = &item.model;
            glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
            glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        }
        // A mirrored object (negative scale) turns its triangles round.
        GLenum face = glm::determinant(glm::mat3(item.model)) < 0 ? GL_CW : GL_CCW;
        if (face != front_face) {
            glFrontFace(face);
            front_face = face;
        }
        if (lamps_on && item.lamps != current_lamps) {
            // Only the lamps that reach the object: a software renderer runs the loop in full
            // for every pixel.
            current_lamps = item.lamps;
            std::array<glm::vec4, kMaxPointLights> pos{};
            std::array<glm::vec3, kMaxPointLights> colour{}, dir{};
            std::array<float, kMaxPointLights> cone{};
            int n = 0;
            for (std::size_t i = 0; i < lamps.size(); ++i) {
                if (!(item.lamps & (1 << i))) continue;
                pos[static_cast<std::size_t>(n)] = lamp_pos[i];
                colour[static_cast<std::size_t>(n)] = lamp_colour[i];
                dir[static_cast<std::size_t>(n)] = lamp_dir[i];
                cone[static_cast<std::size_t>(n)] = lamp_cone[i];
                ++n;
            }
            glUniform1i(u.point_count, n);
            glUniform4fv(u.point_position, n, glm::value_ptr(pos[0]));
            glUniform3fv(u.point_colour, n, glm::value_ptr(colour[0]));
            glUniform3fv(u.point_direction, n, glm::value_ptr(dir[0]));
            glUniform1fv(u.point_cone, n, cone.data());
        }
        if (item.gpu->vao != bound_vao) {
            bound_vao = item.gpu->vao;
            glBindVertexArray(bound_vao);
        }
    };
    // Items in a row that share everything but their indices go in one call.
    auto same_state = [](const Item& a, const Item& b) {
        return a.gpu == b.gpu && a.material == b.material && a.variant == b.variant &&
               a.lamps == b.lamps && a.model == b.model;
    };
    std::vector<GLsizei>& counts = run_counts_;
    std::vector<const void*>& offsets = run_offsets_;
    auto draw_items = [&](const std::vector<Item>& items) {
        for (std::size_t i = 0; i < items.size();) {
            std::size_t end = i + 1;
            while (end < items.size() && same_state(items[i], items[end])) ++end;
            set_state(items[i]);
            counts.clear();
            offsets.clear();
            for (std::size_t k = i; k < end; ++k) {
                counts.push_back(items[k].count);
                offsets.push_back(
                    byte_offset(static_cast<std::size_t>(items[k].first) * sizeof(std::uint32_t)));
                stats_.triangles += items[k].count / 3;
            }
            if (counts.size() == 1)
                glDrawElements(GL_TRIANGLES, counts[0], GL_UNSIGNED_INT, offsets[0]);
            else
                glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                                    static_cast<GLsizei>(counts.size()));
            ++stats_.draw_calls;
            i = end;
        }
    };
    draw_items(opaque);
    if (sky) {
        draw_sky(scene, glm::inverse(vp), sun_dir, sky_sun);
        program = nullptr;
        bound_vao = 0;
        glEnable(GL_CULL_FACE);
    }
    if (!clear.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        draw_items(clear);
        glDepthMask(GL_TRUE);
    }
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);

    draw_particles(scene, view, projection, eye, fog_start, fog_end, fog_colour);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    forget_dead_meshes();
    return true;
}

void WorldRenderer::draw_particles(engine::Scene& scene, const glm::mat4& view,
                                   const glm::mat4& projection, glm::vec3 eye, float fog_start,
                                   float fog_end, glm::vec3 fog_colour) {
    engine::RenderWorld* world = scene.find_system<engine::RenderWorld>();
    if (!world || world->effects().empty()) return;
    // The camera's right and up in the world: round particles face the camera.
    glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    std::vector<ParticleVertex> blended, glowing;
    for (engine::Effect* fx : world->effects()) {
        bool glow = fx->style.kind == engine::EffectKind::Fire ||
                    fx->style.kind == engine::EffectKind::Explosion;
        bool streak = fx->style.kind == engine::EffectKind::Rain;
        auto& out = glow ? glowing : blended;
        for (const engine::Particle& p : fx->particles()) {
            glm::vec3 at = engine::to_glm(p.position);
            glm::vec3 a, b;  // half extents of the quad
            if (streak) {
                glm::vec3 along = engine::to_glm(p.velocity) * 0.035f;
                glm::vec3 side = glm::cross(glm::normalize(along + glm::vec3(0, 1e-6f, 0)),
                                            glm::normalize(at - eye));
                a = side * std::max(p.size, 0.01f);
                b = along;
            } else {
                a = right * (p.size / 2);
                b = up * (p.size / 2);
            }
            const float s = streak ? 1.0f : 0.0f;
            engine::Color c = p.color;
            auto v = [&](glm::vec3 q, float u, float w) {
                out.push_back({q.x, q.y, q.z, u, w, s, c.r, c.g, c.b, c.a});
            };
            v(at - a - b, 0, 0);
            v(at + a - b, 1, 0);
            v(at + a + b, 1, 1);
            v(at - a - b, 0, 0);
            v(at + a + b, 1, 1);
            v(at - a + b, 0, 1);
            ++stats_.particles;
        }
    }
    if (blended.empty() && glowing.empty()) return;
    glm::mat4 vp = projection * view;
    glUseProgram(particle_program_);
    glUniformMatrix4fv(pu_.view_projection, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(pu_.eye, 1, glm::value_ptr(eye));
    glUniform3fv(pu_.fog_colour, 1, glm::value_ptr(fog_colour));
    glUniform1f(pu_.fog_start, fog_start);
    glUniform1f(pu_.fog_end, fog_end);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    auto draw = [&](const std::vector<ParticleVertex>& verts) {
        if (verts.empty()) return;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(verts.size() * sizeof(ParticleVertex)), verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        ++stats_.draw_calls;
    };
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(blended);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // fire adds light
    draw(glowing);
    glDepthMask(GL_TRUE);
}

}  // namespace desktop
