#include "desktop/world_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/gl_program.h"
#include "platform/camera.h"
#include "platform/effect.h"
#include "platform/glm_bridge.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/render_world.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace desktop {

namespace {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 model;
uniform mat3 normal_matrix;
uniform mat4 view_projection;
uniform vec2 tex_offset;
uniform vec2 tex_scale;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 w = model * vec4(position, 1.0);
    v_world = w.xyz;
    v_normal = normal_matrix * normal;
    v_uv = uv * tex_scale + tex_offset;
    gl_Position = view_projection * w;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 colour;
uniform vec3 emission;
uniform int unlit;
uniform int textured;
uniform sampler2D pattern;
uniform vec3 sun_direction;
uniform vec3 sun_colour;
uniform vec3 ambient;
uniform int point_count;
uniform int point_mask;  // the lamps that reach this object
uniform vec4 point_position[8];  // xyz, range
uniform vec3 point_colour[8];    // colour x intensity
uniform vec3 point_direction[8];
uniform float point_cone[8];     // cosine of a spot's half angle; -2 for a lamp all round
uniform vec3 eye;
uniform vec3 fog_colour;
uniform float fog_start;
uniform float fog_end;
out vec4 fragment;
void main() {
    vec4 base = colour;
    if (textured == 1) base *= texture(pattern, v_uv);
    vec3 n = normalize(v_normal);
    vec3 lit = base.rgb;
    if (unlit == 0) {
        // Soft low-poly light: the ambient a little brighter on faces that look up.
        vec3 light = ambient * (0.8 + 0.2 * n.y) + sun_colour * max(dot(n, -sun_direction), 0.0);
        for (int i = 0; i < point_count; ++i) {
            if ((point_mask & (1 << i)) == 0) continue;
            vec3 d = point_position[i].xyz - v_world;
            float dist = length(d);
            float range = point_position[i].w;
            if (dist >= range) continue;
            vec3 l = d / max(dist, 1e-4);
            float fall = 1.0 - dist / range;
            float spot = 1.0;
            if (point_cone[i] > -1.5)
                spot = smoothstep(point_cone[i], point_cone[i] + 0.08, dot(-l, point_direction[i]));
            light += point_colour[i] * (max(dot(n, l), 0.0) * 0.7 + 0.3) * fall * fall * spot;
        }
        lit = base.rgb * light;
    }
    lit += emission;
    float f = clamp((length(v_world - eye) - fog_start) / max(fog_end - fog_start, 1e-3), 0.0, 1.0);
    fragment = vec4(mix(lit, fog_colour, f), base.a);
}
)";

// A triangle that covers the screen, at the far plane.
const char* const kSkyVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 inverse_view_projection;
uniform vec3 zenith;
uniform vec3 horizon;
uniform vec3 ground;
uniform vec3 sun_direction;
uniform vec3 sun_colour;
out vec4 fragment;
void main() {
    vec4 a = inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
    vec4 b = inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    // Below the horizon the sky stays the horizon's (the fog's) colour for a while, so the
    // world's edge past the far distance melts into it.
    vec3 c = dir.y >= 0.0 ? mix(horizon, zenith, pow(dir.y, 0.6))
                          : mix(horizon, ground, smoothstep(0.08, 0.6, -dir.y));
    float sun = max(dot(dir, -sun_direction), 0.0);
    c += sun_colour * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.25);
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

void* byte_offset(std::size_t offset) {
    return reinterpret_cast<void*>(offset);  // OpenGL takes buffer offsets as pointers
}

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

WorldRenderer::~WorldRenderer() {
    if (!ready_) return;
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    glDeleteBuffers(1, &particle_vbo_);
    glDeleteVertexArrays(1, &particle_vao_);
    glDeleteVertexArrays(1, &sky_vao_);
    glDeleteProgram(mesh_program_);
    glDeleteProgram(sky_program_);
    glDeleteProgram(particle_program_);
}

bool WorldRenderer::init(std::string& error) {
    if (!link_program(kMeshVertex, kMeshFragment, "3D shader", mesh_program_, error) ||
        !link_program(kSkyVertex, kSkyFragment, "3D shader", sky_program_, error) ||
        !link_program(kParticleVertex, kParticleFragment, "3D shader", particle_program_, error))
        return false;
    auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    GLuint m = mesh_program_;
    mu_ = {u(m, "model"),          u(m, "normal_matrix"), u(m, "view_projection"),
           u(m, "colour"),         u(m, "emission"),      u(m, "unlit"),
           u(m, "textured"),       u(m, "pattern"),       u(m, "tex_offset"),
           u(m, "tex_scale"),      u(m, "sun_direction"), u(m, "sun_colour"),
           u(m, "ambient"),        u(m, "point_count"),   u(m, "point_mask"),
           u(m, "point_position"), u(m, "point_colour"),  u(m, "point_direction"),
           u(m, "point_cone"),     u(m, "eye"),           u(m, "fog_colour"),
           u(m, "fog_start"),      u(m, "fog_end")};
    GLuint s = sky_program_;
    su_ = {u(s, "inverse_view_projection"), u(s, "zenith"),    u(s, "horizon"), u(s, "ground"),
           u(s, "sun_direction"),           u(s, "sun_colour")};
    GLuint p = particle_program_;
    pu_ = {u(p, "view_projection"), u(p, "eye"), u(p, "fog_colour"), u(p, "fog_start"),
           u(p, "fog_end")};

    glGenVertexArrays(1, &sky_vao_);
    glGenVertexArrays(1, &particle_vao_);
    glGenBuffers(1, &particle_vbo_);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    const GLsizei stride = sizeof(ParticleVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(offsetof(ParticleVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(offsetof(ParticleVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(offsetof(ParticleVertex, r)));
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

const WorldRenderer::GpuMesh& WorldRenderer::upload(
    const std::shared_ptr<const engine::Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && !it->second.source.expired()) return it->second;
    GpuMesh gpu;
    if (it != meshes_.end()) gpu = it->second;  // a dead mesh's buffers, reused
    gpu.source = mesh;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(engine::Mesh::Vertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(engine::Mesh::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(offsetof(engine::Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(offsetof(engine::Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          byte_offset(offsetof(engine::Mesh::Vertex, uv)));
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

void WorldRenderer::draw_sky(const engine::Scene& scene, const glm::mat4& inverse_vp) {
    const engine::RenderWorld* world = scene.find_system<engine::RenderWorld>();
    if (!world || !world->sky) return;
    const engine::Material& sky = *world->sky;
    glm::vec3 sun_dir(0, -1, 0), sun_colour(0);
    if (engine::Light* sun = world->sun()) {
        sun_dir = engine::to_glm(sun->direction());
        sun_colour = sky.has_color("_SunColor") ? rgb(sky.get_color("_SunColor"))
                                                : rgb(sun->color) * sun->intensity;
    }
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

    glDisable(GL_BLEND);

    float far_distance = camera.far_clip;
    float fog_end = world->fog.enabled ? far_distance : 1e9f;
    float fog_start =
        world->fog.enabled ? far_distance * std::clamp(world->fog.start, 0.0f, 1.0f) : 1e9f;
    // Fog takes the sky's horizon, or the camera's flat colour when no sky is drawn.
    engine::Color fog = world->fog_color();
    if (world->fog.use_sky_color && !sky) fog = camera.background;
    glm::vec3 fog_colour = rgb(fog);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(mesh_program_);
    glUniformMatrix4fv(mu_.view_projection, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(mu_.eye, 1, glm::value_ptr(eye));
    glUniform3fv(mu_.fog_colour, 1, glm::value_ptr(fog_colour));
    glUniform1f(mu_.fog_start, fog_start);
    glUniform1f(mu_.fog_end, fog_end);
    glUniform3fv(mu_.ambient, 1, glm::value_ptr(rgb(world->ambient)));
    glUniform1i(mu_.pattern, 0);
    glActiveTexture(GL_TEXTURE0);

    glm::vec3 sun_dir(0, -1, 0), sun_colour(0);
    if (engine::Light* sun = world->sun()) {
        sun_dir = glm::normalize(engine::to_glm(sun->direction()));
        sun_colour = rgb(sun->color) * sun->intensity;
    }
    glUniform3fv(mu_.sun_direction, 1, glm::value_ptr(sun_dir));
    glUniform3fv(mu_.sun_colour, 1, glm::value_ptr(sun_colour));

    // The lamps nearest the camera.
    std::vector<engine::Light*> lamps;
    for (engine::Light* l : world->lights())
        if (l->kind != engine::LightKind::Directional && l->intensity > 0) lamps.push_back(l);
    auto distance_to_eye = [&](engine::Light* l) {
        return glm::length(engine::to_glm(l->object().position()) - eye) - l->range;
    };
    std::stable_sort(lamps.begin(), lamps.end(),
                     [&](auto* a, auto* b) { return distance_to_eye(a) < distance_to_eye(b); });
    if (lamps.size() > kMaxPointLights) lamps.resize(kMaxPointLights);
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
    glUniform1i(mu_.point_count, static_cast<GLint>(lamps.size()));
    glUniform4fv(mu_.point_position, kMaxPointLights, glm::value_ptr(lamp_pos[0]));
    glUniform3fv(mu_.point_colour, kMaxPointLights, glm::value_ptr(lamp_colour[0]));
    glUniform3fv(mu_.point_direction, kMaxPointLights, glm::value_ptr(lamp_dir[0]));
    glUniform1fv(mu_.point_cone, kMaxPointLights, lamp_cone.data());

    // Opaque surfaces in any order (the depth buffer sorts them), then see-through ones from
    // the farthest to the nearest over them.
    auto planes = frustum_planes(vp);
    struct Item {
        const engine::MeshRenderer* renderer;
        glm::mat4 model;
        float distance;
        int lamps;  // bit i: lamp i reaches the object
    };
    std::vector<Item> opaque, see_through;
    for (engine::MeshRenderer* r : world->renderers()) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        engine::Bounds b = r->world_bounds();
        glm::vec3 centre = engine::to_glm(b.center());
        float radius = glm::length(engine::to_glm(b.size())) / 2;
        if (sphere_outside(planes, centre, radius)) {
            ++stats_.culled;
            continue;
        }
        int reached = 0;
        for (std::size_t i = 0; i < lamps.size(); ++i)
            if (glm::length(glm::vec3(lamp_pos[i]) - centre) < radius + lamp_pos[i].w)
                reached |= 1 << i;
        Item item{r, r->world_matrix(), glm::length(centre - eye), reached};
        bool clear_through = r->material && r->material->drawn_color().a < 0.999f;
        (clear_through ? see_through : opaque).push_back(item);
    }
    std::stable_sort(see_through.begin(), see_through.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });

    unsigned bound_texture = ~0u;
    auto draw_item = [&](const Item& item) {
        static const engine::Material kPlain;
        const engine::Material& m = item.renderer->material ? *item.renderer->material : kPlain;
        const GpuMesh& gpu = upload(item.renderer->mesh);
        glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        // A mirrored object (negative scale) turns its triangles round.
        glFrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CW : GL_CCW);
        glUniformMatrix4fv(mu_.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniform1i(mu_.point_mask, item.lamps);
        glUniformMatrix3fv(mu_.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        engine::Color c = m.drawn_color();
        glUniform4f(mu_.colour, c.r, c.g, c.b, c.a);
        glUniform3fv(mu_.emission, 1, glm::value_ptr(rgb(m.emission())));
        glUniform1i(mu_.unlit, m.unlit ? 1 : 0);
        unsigned tex = texture(m.texture);
        glUniform1i(mu_.textured, tex ? 1 : 0);
        if (tex && tex != bound_texture) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound_texture = tex;
        }
        glUniform2f(mu_.tex_offset, m.texture_offset.x, m.texture_offset.y);
        glUniform2f(mu_.tex_scale, m.texture_scale.x, m.texture_scale.y);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
        ++stats_.draw_calls;
        ++stats_.meshes;
    };
    for (const Item& item : opaque) draw_item(item);
    if (sky) {
        draw_sky(scene, glm::inverse(vp));
        glUseProgram(mesh_program_);
        glEnable(GL_CULL_FACE);
    }
    if (!see_through.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : see_through) draw_item(item);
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
