/*
 * Draws a scene's 3D view with OpenGL into the framebuffer and viewport the caller has set.
 * Nothing is drawn until init has succeeded; warm_up can then link further shader variants, one
 * per call. A frame uploads the merged batches, renders the shadow map, then draws the opaque
 * meshes, the sky behind them, the see-through meshes and last the particles. draw_items keeps in
 * bound_ what GL already has set and skips what has not changed, so code that switches program or
 * vertex array between two of its calls must reset bound_. Mesh buffers and pattern textures are
 * made on first use and cached.
 */
#include "desktop/world_renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/gl_api.h"
#include "desktop/gl_program.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "world_draw/patterns.h"
#include "world_draw/shader_preamble.h"
#include "world_shaders.h"

namespace desktop {

using world_draw::BatchVertex;
using world_draw::DrawItem;
using world_draw::FrameLighting;
using world_draw::FrameView;
using world_draw::ParticleVertex;

namespace {

#ifdef __EMSCRIPTEN__
constexpr world_draw::GlFlavour kFlavour = world_draw::GlFlavour::Gles30;  // the web page's WebGL 2
#else
constexpr world_draw::GlFlavour kFlavour = world_draw::GlFlavour::Desktop33;
#endif

glm::vec3 rgb(engine::Color c) {
    return {c.r, c.g, c.b};
}

// Uploads vertices and indices into a vertex array and its two buffers, made on first use.
template <typename V>
void upload_buffers(unsigned& vao, unsigned& vbo, unsigned& ibo, const std::vector<V>& vertices,
                    const std::vector<std::uint32_t>& indices) {
    // The three names are made together, so a non-zero vao means the buffers exist too and are
    // refilled in place.
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    // The vertex array records the index buffer bound while it is itself bound, so it comes first.
    // It stays bound on return, with vbo as the array buffer, because the callers set their
    // attributes next.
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
    // Plain meshes and batches share these three locations, so one shader can read positions from
    // either; the shadow pass draws both with a single program.
    float_attribute(0, 3, stride, base + offsetof(engine::Mesh::Vertex, position));
    float_attribute(1, 3, stride, base + offsetof(engine::Mesh::Vertex, normal));
    float_attribute(2, 2, stride, base + offsetof(engine::Mesh::Vertex, uv));
}

// Fills a vertex array and index buffer with mesh vertices (positions, normals, uvs).
void fill_buffers(unsigned& vao, unsigned& vbo, unsigned& ibo,
                  const std::vector<engine::Mesh::Vertex>& vertices,
                  const std::vector<std::uint32_t>& indices) {
    upload_buffers(vao, vbo, ibo, vertices, indices);
    // Each attribute captures the array buffer bound at this moment, so this has to follow
    // upload_buffers.
    mesh_vertex_attributes(sizeof(engine::Mesh::Vertex), 0);
}

// A batch vertex is a mesh vertex with its own colour and emission in attributes 3 and 4, so one
// draw can hold differently coloured parts without a uniform change between them.
void fill_batch_buffers(unsigned& vao, unsigned& vbo, unsigned& ibo,
                        const std::vector<BatchVertex>& vertices,
                        const std::vector<std::uint32_t>& indices) {
    upload_buffers(vao, vbo, ibo, vertices, indices);
    const GLsizei stride = sizeof(BatchVertex);
    mesh_vertex_attributes(stride, offsetof(BatchVertex, vertex));
    float_attribute(3, 4, stride, offsetof(BatchVertex, colour));
    float_attribute(4, 3, stride, offsetof(BatchVertex, emission));
}

// The names in gpu are not cleared, so the record must be dropped or never drawn again afterwards.
// GL ignores a name of 0.
void free_buffers(world_draw::MeshBuffers& gpu) {
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    glDeleteVertexArrays(1, &gpu.vao);
}

// Both stages get the same defines, so the vertex and fragment shaders agree on which variant they
// are.
bool link(const char* vertex, const char* fragment, const std::string& defines, GLuint& program,
          std::string& error) {
    const std::string v = world_draw::shader_source(kFlavour, defines, vertex);
    const std::string f = world_draw::shader_source(kFlavour, defines, fragment);
    return link_program(v.c_str(), f.c_str(), "3D shader", program, error);
}

}  // namespace

WorldRenderer::WorldRenderer() = default;

WorldRenderer::~WorldRenderer() {
    // Without a finished init no GL call is made here. With one, the context must still be current
    // while the renderer is destroyed.
    if (!ready_) return;
    for (auto& [mesh, gpu] : meshes_) free_buffers(gpu);
    for (auto& [key, batch] : batcher_.batches()) free_buffers(batch->gpu);
    for (MeshBuffers& gpu : batcher_.take_released()) free_buffers(gpu);
    if (list_.frame_buffers.vao) free_buffers(list_.frame_buffers);
    for (auto& [name, tex] : textures_)
        if (tex) glDeleteTextures(1, &tex);
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_texture_) glDeleteTextures(1, &shadow_texture_);
    glDeleteBuffers(1, &particle_vbo_);
    glDeleteVertexArrays(1, &particle_vao_);
    glDeleteVertexArrays(1, &sky_vao_);
    for (auto& p : mesh_programs_)
        if (p.id) glDeleteProgram(p.id);
    glDeleteProgram(sky_program_);
    glDeleteProgram(particle_program_);
    glDeleteProgram(shadow_program_);
}

bool WorldRenderer::init(std::string& error) {
    using namespace world_shaders;
    // The chain stops at the first program that does not link, so error describes that one.
    if (!link(sky_vert, sky_frag, "", sky_program_, error) ||
        !link(particle_vert, particle_frag, "", particle_program_, error) ||
        !link(shadow_vert, shadow_frag, "", shadow_program_, error))
        return false;
    // The mesh shader's variants are linked when first drawn or warmed up between frames
    // (warm_up): a software renderer takes milliseconds over each, and the start would wait for
    // all of them. The plain one is linked now, so a shader that does not build shows at once.
    if (!mesh_program(0, error)) return false;
    // A uniform the linked program does not use gets location -1, which the glUniform calls
    // ignore. The lists below fill their structs by position, so the names must stay in the order
    // of the fields.
    auto u = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
    GLuint s = sky_program_;
    su_ = {u(s, "inverse_view_projection"), u(s, "zenith"),    u(s, "horizon"), u(s, "ground"),
           u(s, "sun_direction"),           u(s, "sun_colour")};
    GLuint p = particle_program_;
    pu_ = {u(p, "view_projection"), u(p, "eye"), u(p, "fog_colour"), u(p, "fog_start"),
           u(p, "fog_end")};
    shadow_mvp_ = u(shadow_program_, "light_mvp");

    // This vertex array stays without attributes: the sky needs no vertex data, but a core profile
    // draws nothing without a vertex array bound.
    glGenVertexArrays(1, &sky_vao_);
    glGenVertexArrays(1, &particle_vao_);
    glGenBuffers(1, &particle_vbo_);
    // The layout is recorded once, against this buffer. draw_particles later replaces the buffer's
    // contents under the same name, so the attributes need no new setup.
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    const GLsizei stride = sizeof(ParticleVertex);
    float_attribute(0, 3, stride, offsetof(ParticleVertex, x));
    float_attribute(1, 3, stride, offsetof(ParticleVertex, u));
    float_attribute(2, 4, stride, offsetof(ParticleVertex, r));
    glBindVertexArray(0);
    // Set last, so draw and warm_up refuse to work after an init that stopped half way.
    ready_ = true;
    return true;
}

// Returns the program for a bit mask of variant flags, linking it on the first request. The mask
// is also the index into mesh_programs_, so it must lie below kMeshVariants. Null means the
// variant does not build.
WorldRenderer::MeshProgram* WorldRenderer::mesh_program(int variant, std::string& error) {
    MeshProgram& mp = mesh_programs_[static_cast<std::size_t>(variant)];
    if (mp.id) return &mp;
    // A failed variant is remembered, otherwise every run of meshes that wants it would compile it
    // again in every frame.
    if (mp.failed) return nullptr;
    auto define = [&](const char* name, int kind) {
        return std::string("#define ") + name + (variant & kind ? " 1\n" : " 0\n");
    };
    using namespace world_shaders;
    // Each flag is defined either way, as 1 or 0. The mask kTextured | kShadows gives TEXTURED 1,
    // LAMPS 0, SHADOWS 1, BATCHED 0 and VERTEX_FOG 0.
    const std::string defines =
        define("TEXTURED", world_draw::kTextured) + define("LAMPS", world_draw::kLamps) +
        define("SHADOWS", world_draw::kShadows) + define("BATCHED", world_draw::kBatched) +
        define("VERTEX_FOG", world_draw::kVertexFog);
    GLuint m = 0;
    if (!link(mesh_vert, mesh_frag, defines, m, error)) {
        mp.failed = true;
        return nullptr;
    }
    mp.id = m;
    auto u = [m](const char* name) { return glGetUniformLocation(m, name); };
    // Filled by position, in the order of the struct's fields. A variant that leaves out a feature
    // gets -1 for its uniforms, so draw_items can set the same list for all variants without
    // asking which one it has.
    mp.u = {u("model"),           u("normal_matrix"),
            u("view_projection"), u("colour"),
            u("emission"),        u("unlit"),
            u("pattern"),         u("tex_offset"),
            u("tex_scale"),       u("sun_direction"),
            u("sun_colour"),      u("ambient"),
            u("point_count"),     u("point_position"),
            u("point_colour"),    u("point_direction"),
            u("point_cone"),      u("eye"),
            u("fog_colour"),      u("pane_glow"),
            u("shadow_map"),      u("shadow_vp"),
            u("shadow_mode"),     u("shadow_texel"),
            u("fog_ray"),         u("fog_depth"),
            u("fog_curve"),       u("wet"),
            u("sheen"),           u("eye_height")};
    return &mp;
}

// Links at most one variant per call, so the cost is spread over many frames. True means one was
// tried and more may wait; false means none is left for the quality in use, or init has not
// succeeded.
bool WorldRenderer::warm_up() {
    if (!ready_) return false;
    for (int v = 0; v < world_draw::kMeshVariants; ++v) {
        // Variants the quality in use never draws wait until it changes.
        if ((v & world_draw::kShadows) && quality_.shadow_map <= 0) continue;
        if ((v & world_draw::kVertexFog) && !quality_.vertex_fog) continue;
        const MeshProgram& mp = mesh_programs_[static_cast<std::size_t>(v)];
        // Failed variants are passed over as well, otherwise a caller repeating until false would
        // never finish.
        if (mp.id || mp.failed) continue;
        mesh_program(v, error_);
        return true;
    }
    return false;
}

// Finds or makes the GPU copy of a mesh, keyed by its address. A live mesh is uploaded once, so
// changing its vertices in place has no effect on the screen; new geometry needs a new mesh
// object.
const world_draw::MeshBuffers& WorldRenderer::buffers(
    const std::shared_ptr<const engine::Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    // The address alone does not identify a mesh: after one is destroyed, a new one may be
    // allocated at the same place. The expired source reveals this, and the new geometry is
    // uploaded instead of the old shape being drawn.
    if (it != meshes_.end() && !it->second.source.expired()) return it->second;
    MeshBuffers gpu;
    if (it != meshes_.end()) gpu = it->second;  // a dead mesh's buffers, reused
    gpu.source = mesh;
    fill_buffers(gpu.vao, gpu.vbo, gpu.ibo, mesh->vertices, mesh->indices);
    gpu.index_count = static_cast<int>(mesh->indices.size());
    return meshes_[mesh.get()] = gpu;
}

// Batches rebuilt this frame go up to the GPU, and their vertices are let go; those gone are
// freed.
void WorldRenderer::upload_batches() {
    for (auto& [key, batch] : batcher_.batches()) {
        if (!batch->upload_pending) continue;
        fill_batch_buffers(batch->gpu.vao, batch->gpu.vbo, batch->gpu.ibo, batch->vertices,
                           batch->indices);
        // From here on the batch's size is known only from gpu.index_count, which is what the
        // shadow pass draws by.
        batch->vertices = {};
        batch->indices = {};
        batch->upload_pending = false;
    }
    for (MeshBuffers& gpu : batcher_.take_released()) free_buffers(gpu);
}

// The map holds no ownership of its meshes, so their buffers outlive them until this sweep.
void WorldRenderer::forget_dead_meshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            free_buffers(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the texture of a named pattern, built once per name. An unknown name is cached as 0 too,
// so its pixels are not asked for again. A new texture is bound on the active unit, which draw has
// set to unit 0 by the time materials are handled.
unsigned WorldRenderer::texture(const std::string& name) {
    if (name.empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    std::vector<std::uint8_t> px = world_draw::pattern_pixels(name);
    GLuint tex = 0;
    if (!px.empty()) {
        const int n = world_draw::kPatternSize;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    return textures_[name] = tex;  // 0 for a name no pattern has: a plain colour
}

// Renders the depth of the shadow casters as the light sees them. The batches must be uploaded
// already. Framebuffer and viewport are put back at the end, but the depth, culling and program
// state is not, so draw sets its own afterwards.
void WorldRenderer::draw_shadow_map(const FrameLighting& light) {
    const glm::mat4& light_vp = light.shadow_vp;
    const auto& loose = batcher_.loose();
    const auto& loose_matrices = batcher_.loose_matrices();
    GLint previous_fbo = 0, viewport[4];
    // The caller may be drawing into a framebuffer of its own, so the current one is remembered
    // instead of assuming 0.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The texture is allocated again only when the quality's size changes; a change from 1024 to
    // 2048 keeps the same texture and framebuffer names.
    if (shadow_size_ != quality_.shadow_map) {
        if (!shadow_texture_) glGenTextures(1, &shadow_texture_);
        glBindTexture(GL_TEXTURE_2D, shadow_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, quality_.shadow_map,
                     quality_.shadow_map, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, a lookup returns whether the given depth passes against the stored
        // one, not the stored depth itself. Linear filtering then blends the results of
        // neighbouring texels, which softens the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadow_fbo_) glGenFramebuffers(1, &shadow_fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_,
                               0);
        // There is no colour attachment, and desktop GL 3.3 treats a framebuffer as incomplete
        // while its draw or read buffer names a missing one. The setting belongs to the
        // framebuffer, so once is enough.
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
    // Culling here uses the light's volume, not the camera's: an object outside the picture can
    // still throw its shadow into it.
    auto planes = world_draw::frustum_planes(light_vp);
    for (auto& [key, batch] : batcher_.batches()) {
        // A batch's vertices and centre are stored relative to its anchor, so both go through the
        // anchor's matrix.
        const glm::mat4& place = batcher_.anchor_matrix(batch->anchor);
        glm::vec3 centre = glm::vec3(place * glm::vec4(batch->centre, 1));
        if (world_draw::see_through(batch->material.get()) ||
            world_draw::sphere_outside(planes, centre, batch->radius))
            continue;
        glm::mat4 mvp = light_vp * place;
        glUniformMatrix4fv(shadow_mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(batch->gpu.vao);
        glDrawElements(GL_TRIANGLES, batch->gpu.index_count, GL_UNSIGNED_INT, nullptr);
        ++stats_.draw_calls;
    }
    for (std::size_t i = 0; i < loose.size(); ++i) {
        const engine::MeshRenderer& r = *loose[i];
        if (!r.cast_shadows || world_draw::see_through(r.material.get())) continue;
        glm::vec3 c;
        float radius;
        world_draw::bounding_sphere(*r.mesh, loose_matrices[i], c, radius);
        if (world_draw::sphere_outside(planes, c, radius)) continue;
        glm::mat4 mvp = light_vp * loose_matrices[i];
        glUniformMatrix4fv(shadow_mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        // buffers may upload a mesh seen for the first time, so the shadow pass can be what
        // creates the copy the main pass uses.
        glBindVertexArray(buffers(r.mesh).vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.mesh->indices.size()), GL_UNSIGNED_INT,
                       nullptr);
        ++stats_.draw_calls;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_fbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void WorldRenderer::draw_sky(const glm::mat4& inverse_vp, const FrameLighting& light) {
    // Drawn after the opaque meshes at the far plane, only where nothing stands: the software
    // renderer then shades the sky's pixels once.
    glEnable(GL_DEPTH_TEST);
    // The far plane has depth 1, the same as a depth buffer cleared to its default, so GL_LESS
    // would reject the sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(sky_program_);
    glUniformMatrix4fv(su_.inverse_view_projection, 1, GL_FALSE, glm::value_ptr(inverse_vp));
    glUniform3fv(su_.zenith, 1, glm::value_ptr(light.sky_zenith));
    glUniform3fv(su_.horizon, 1, glm::value_ptr(light.sky_horizon));
    glUniform3fv(su_.ground, 1, glm::value_ptr(light.sky_ground));
    glUniform3fv(su_.sun_direction, 1, glm::value_ptr(light.sun_direction));
    // No sun disc through the clouds.
    const glm::vec3 sun = light.raining ? glm::vec3(0) : light.sky_sun;
    glUniform3fv(su_.sun_colour, 1, glm::value_ptr(sun));
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
    // Meshes drawn after the sky expect the usual test and depth writes. Culling stays off; draw
    // turns it back on.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Draws one view and returns false if there was nothing to draw or init has not succeeded. The
// statistics are cleared first, so after false they are all back at their defaults.
bool WorldRenderer::draw(engine::Scene& scene, const engine::Camera& camera) {
    stats_ = {};
    batcher_.begin_frame();
    engine::RenderWorld* world = scene.find_system<engine::RenderWorld>();
    if (!ready_ || !world) return false;
    std::array<int, 4> viewport = {0, 0, 1, 1};
    // The viewport is read before the shadow pass changes it.
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const FrameView view = world_draw::frame_view(*world, camera, viewport);
    if (world->renderers().empty() && world->effects().empty() && !view.sky) return false;

    // draw_particles leaves blending enabled, so an earlier draw may have left it on for the
    // opaque meshes.
    glDisable(GL_BLEND);
    const FrameLighting light = world_draw::light_frame(*world, camera, view, quality_);

    // What stood still is merged; the rest is drawn alone.
    batcher_.track(scene, *world);
    // Must follow track, which decides the batches, and precede the shadow pass, which already
    // draws from their vertex arrays.
    upload_batches();
    if (light.shadows) {
        draw_shadow_map(light);
        stats_.shadows = true;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The shadow map sits on unit 1 and the patterns on unit 0, matching the sampler values in
    // set_frame_uniforms. Unit 0 is made active last because texture and set_state bind on the
    // active unit.
    if (light.shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    }
    glActiveTexture(GL_TEXTURE0);

    world_draw::build_draw_list(batcher_, view, light, quality_, *this, list_);
    stats_.meshes = list_.meshes;
    stats_.culled = list_.culled;
    stats_.batches = list_.batches;
    if (!list_.frame_indices.empty())
        fill_batch_buffers(list_.frame_buffers.vao, list_.frame_buffers.vbo,
                           list_.frame_buffers.ibo, list_.frame_vertices, list_.frame_indices);

    mirrored_view_ = camera.mirrored;
    // The uploads and the shadow pass have bound other programs and vertex arrays, so the record
    // starts empty and the first item sets everything. The front face is set in GL and in the
    // record together, to keep the two equal.
    bound_ = {};
    bound_.front_face = mirrored_view_ ? GL_CW : GL_CCW;
    glFrontFace(bound_.front_face);
    draw_items(list_.opaque, view, light);
    if (view.sky) {
        draw_sky(glm::inverse(view.view_projection), light);
        // draw_sky bound its own program and vertex array behind the record's back. Without the
        // reset, the first see-through item could take its old program for current and draw with
        // the sky's.
        bound_.program = nullptr;
        bound_.vao = 0;
        glEnable(GL_CULL_FACE);
    }
    if (!list_.clear.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that drawing over an opaque pixel keeps it opaque: alpha
        // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through meshes are still hidden by opaque ones in front, but do not write depth, so
        // they do not cut holes in each other or in the particles behind them.
        glDepthMask(GL_FALSE);
        draw_items(list_.clear, view, light);
        glDepthMask(GL_TRUE);
    }
    // Back to GL's defaults before the particles, whose quads are then drawn whichever way they
    // face, in a mirrored view too.
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);

    draw_particles(scene, view, light);

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Comes after the drawing, since the draw items refer to GPU buffers through pointers.
    forget_dead_meshes();
    return true;
}

// A second view in the same frame. draw clears the statistics, so the main view's are saved and
// put back, and the overlay's own counts are dropped.
bool WorldRenderer::draw_overlay(engine::Scene& scene, const engine::Camera& camera) {
    const Stats main_view = stats_;
    const bool drawn = draw(scene, camera);
    stats_ = main_view;
    return drawn;
}

// Draws the items in the order given, one GL call per run of items that share their state. It
// continues from bound_, so the list of an earlier call must stay unchanged while b.model may
// still point into it.
void WorldRenderer::draw_items(const std::vector<DrawItem>& items, const FrameView& view,
                               const FrameLighting& light) {
    Bound& b = bound_;
    const long frame = batcher_.frame();
    // Each variant in use gets the frame's values once, when first used this frame.
    auto set_frame_uniforms = [&](const MeshUniforms& u) {
        glUniformMatrix4fv(u.view_projection, 1, GL_FALSE, glm::value_ptr(view.view_projection));
        glUniform3fv(u.eye, 1, glm::value_ptr(view.eye));
        glUniform3fv(u.fog_colour, 1, glm::value_ptr(light.fog_colour));
        glUniform4fv(u.fog_ray, 1, glm::value_ptr(light.fog_ray));
        glUniform3fv(u.fog_depth, 1, glm::value_ptr(light.fog_depth));
        glUniform2fv(u.fog_curve, 1, glm::value_ptr(light.fog_curve));
        glUniform3fv(u.ambient, 1, glm::value_ptr(light.ambient));
        glUniform3fv(u.sun_direction, 1, glm::value_ptr(light.sun_direction));
        glUniform3fv(u.sun_colour, 1, glm::value_ptr(light.sun_colour));
        glUniform1i(u.pattern, 0);
        glUniform1i(u.shadow_map, 1);
        glUniformMatrix4fv(u.shadow_vp, 1, GL_FALSE, glm::value_ptr(light.shadow_vp));
        glUniform1i(u.shadow_mode, light.shadow_mode);
        glUniform1f(u.shadow_texel, light.shadow_texel);
        glUniform3fv(u.sheen, 1, glm::value_ptr(light.sheen));
        glUniform1f(u.eye_height, view.eye.y);
    };
    auto set_state = [&](const DrawItem& item) {
        const engine::Material& m = *item.material;
        unsigned tex = texture(m.texture);
        const bool lamps_on = item.lamps && !m.unlit;
        MeshProgram* wanted = mesh_program(item.variant, error_);
        if (!wanted) return false;  // a variant that does not build: its meshes are not drawn
        if (wanted != b.program) {
            b.program = wanted;
            glUseProgram(wanted->id);
            // Uniforms keep their values in a program from draw to draw. This check therefore
            // relies on the batcher's frame number differing between two views, or the second
            // would be drawn with the first one's camera.
            if (wanted->frame != frame) {
                set_frame_uniforms(wanted->u);
                wanted->frame = frame;
            }
            // Material, lamps, model and wetness are uniforms of one program, so a new program
            // knows none of the recorded values. The texture and vertex array belong to the
            // context and stay valid.
            b.material = nullptr;
            b.lamps = -1;
            b.model = nullptr;
            b.wet = -1;
        }
        const MeshUniforms& u = b.program->u;
        // Materials are compared by address. A colour changed between frames still arrives,
        // because draw empties the record each time.
        if (item.material != b.material) {
            b.material = item.material;
            engine::Color c = m.drawn_color();
            glUniform4f(u.colour, c.r, c.g, c.b, c.a);
            glUniform3fv(u.emission, 1, glm::value_ptr(rgb(m.emission())));
            glUniform1i(u.unlit, m.unlit ? 1 : 0);
            if (tex && tex != b.texture) {
                glBindTexture(GL_TEXTURE_2D, tex);
                b.texture = tex;
            }
            glm::vec3 glow = m.texture == "windows" ? light.pane_glow : glm::vec3(0);
            glUniform3fv(u.pane_glow, 1, glm::value_ptr(glow));
            glUniform2f(u.tex_offset, m.texture_offset.x, m.texture_offset.y);
            glUniform2f(u.tex_scale, m.texture_scale.x, m.texture_scale.y);
        }
        // The matrices are compared by value, so neighbouring items with equal matrices skip the
        // inverse and both uploads.
        if (!b.model || *b.model != item.model) {
            b.model = &item.model;
            // Normals need the inverse transpose to stay at right angles to a stretched surface: a
            // scale of (2, 1, 1) multiplies normals by (0.5, 1, 1).
            glm::mat3 normal_matrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
            glUniformMatrix3fv(u.normal_matrix, 1, GL_FALSE, glm::value_ptr(normal_matrix));
        }
        // A mirrored object (negative scale) turns its triangles round.
        // So does a mirror's view, flipped left to right.
        GLenum face =
            (glm::determinant(glm::mat3(item.model)) < 0) != mirrored_view_ ? GL_CW : GL_CCW;
        // A scale of (-1, 1, 1) has determinant -1, so the front is clockwise in a plain view. In
        // a mirrored view the two flips cancel and it is counter-clockwise again.
        if (face != b.front_face) {
            glFrontFace(face);
            b.front_face = face;
        }
        if (lamps_on && item.lamps != b.lamps) {
            // Only the lamps that reach the object: a software renderer runs the loop in full
            // for every pixel.
            b.lamps = item.lamps;
            const world_draw::Lamps& all = light.lamps;
            std::array<glm::vec4, kMaxPointLights> pos{};
            std::array<glm::vec3, kMaxPointLights> colour{}, dir{};
            std::array<float, kMaxPointLights> cone{};
            int n = 0;
            // The chosen lamps are packed to the front. With item.lamps = 5 (bits 0 and 2), lamps
            // 0 and 2 land in slots 0 and 1 and n is 2. all.count must not exceed kMaxPointLights,
            // the size of the arrays.
            for (std::size_t i = 0; i < static_cast<std::size_t>(all.count); ++i) {
                if (!(item.lamps & (1 << i))) continue;
                const auto k = static_cast<std::size_t>(n);
                pos[k] = all.position[i];
                colour[k] = all.colour[i];
                dir[k] = all.direction[i];
                cone[k] = all.cone[i];
                ++n;
            }
            glUniform1i(u.point_count, n);
            glUniform4fv(u.point_position, n, glm::value_ptr(pos[0]));
            glUniform3fv(u.point_colour, n, glm::value_ptr(colour[0]));
            glUniform3fv(u.point_direction, n, glm::value_ptr(dir[0]));
            glUniform1fv(u.point_cone, n, cone.data());
        }
        // What lies flat (roads, the ground, pavements) is wet in the rain.
        const float wet = item.layer == world_draw::Layer::Standing || m.unlit ? 0 : light.wet;
        if (wet != b.wet) {
            b.wet = wet;
            glUniform1f(u.wet, wet);
        }
        // The vertex array brings its index buffer along, so nothing else has to be bound before
        // drawing.
        if (item.gpu->vao != b.vao) {
            b.vao = item.gpu->vao;
            glBindVertexArray(b.vao);
        }
        return true;
    };
    std::vector<GLsizei>& counts = run_counts_;
    std::vector<const void*>& offsets = run_offsets_;
    for (std::size_t i = 0; i < items.size();) {
        // State is set from the run's first item alone, so run_end may only join items that agree
        // in all that set_state sends. It must also return more than i, or the loop would not
        // advance.
        const std::size_t end = world_draw::run_end(items, i);
        if (!set_state(items[i])) {
            i = end;
            continue;
        }
        counts.clear();
        offsets.clear();
        for (std::size_t k = i; k < end; ++k) {
            counts.push_back(items[k].count);
            // GL takes the start as a byte offset into the index buffer, while first counts
            // indices: 300 becomes 1200 at 4 bytes each.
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
}

void WorldRenderer::draw_particles(engine::Scene& scene, const FrameView& view,
                                   const FrameLighting& light) {
    engine::RenderWorld* world = scene.find_system<engine::RenderWorld>();
    // Halos count only when light.dark is above 0, so by day a scene without effects stops here.
    if (!world || (world->effects().empty() && (world->halos().empty() || light.dark <= 0))) return;
    stats_.particles += world_draw::particle_quads(*world, view.view, view.eye, blended_, glowing_);
    // The halos go with the glowing particles: one more draw at most, and only after dark.
    stats_.particles += world_draw::halo_quads(*world, view.view, view.eye, light.dark,
                                               light.draw_distance, glowing_);
    if (blended_.empty() && glowing_.empty()) return;
    glUseProgram(particle_program_);
    glUniformMatrix4fv(pu_.view_projection, 1, GL_FALSE, glm::value_ptr(view.view_projection));
    glUniform3fv(pu_.eye, 1, glm::value_ptr(view.eye));
    glUniform3fv(pu_.fog_colour, 1, glm::value_ptr(light.fog_colour));
    glUniform1f(pu_.fog_start, light.fog_start);
    glUniform1f(pu_.fog_end, light.fog_end);
    glBindVertexArray(particle_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    auto draw = [&](const std::vector<ParticleVertex>& verts) {
        if (verts.empty()) return;
        // Both lists go through the same buffer. Giving it new storage each time lets the second
        // list replace the first without disturbing the draw already issued.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(verts.size() * sizeof(ParticleVertex)), verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        ++stats_.draw_calls;
    };
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw(blended_);
    // The background is kept in full, so the order of glowing quads does not matter: colour 0.8 at
    // alpha 0.5 over 0.3 gives 0.7, where ordinary blending gives 0.55.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // fire adds light
    draw(glowing_);
    // The mask also governs clearing, so leaving it off would make the next depth clear do
    // nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace desktop
