/*
 * Collects coloured quads into one vertex batch and draws them with a single shader, straight to
 * the window or through a multisampled framebuffer. After init, a frame runs from begin_frame,
 * which picks the target and clears it, through quad and rect, which append vertices, to
 * end_frame, which draws what is left and resolves the samples. A quad with another texture sends
 * the batch out first, so drawing order is kept. Another pass may draw in between: flush before
 * it, restore_state after it, since flush relies on the program, vertex array and buffer bound
 * there.
 */
#include "desktop/gl_renderer.h"

#include <malloc.h>

#include <algorithm>
#include <cstddef>

#include "desktop/gl_api.h"
#include "desktop/gl_program.h"

namespace desktop {

namespace {
// Maps window pixels to clip space and turns y over: on an 800 x 600 screen (0, 0) becomes (-1, 1)
// and (800, 600) becomes (1, -1).
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec2 screen;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = uv;
    v_colour = colour;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D picture;
out vec4 fragment;
void main() { fragment = texture(picture, v_uv) * v_colour; }
)";

}  // namespace

// ready_ is set only at the end of a successful init, so after a failed one no GL call is made
// here. Otherwise the context must still be current.
GlRenderer::~GlRenderer() {
    if (!ready_) return;
    drop_multisampling();
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

bool GlRenderer::init(std::string& error) {
    // The software renderer takes and gives back a few megabytes of working memory every frame;
    // handed back to the system each time, it comes back as fresh pages to fault in. Kept, it
    // is reused.
#if defined(M_TRIM_THRESHOLD) && \
    defined(M_TOP_PAD)  // glibc's allocator (the page's has no such knobs)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    if (!link_program(kVertexShader, kFragmentShader, "shader", program_, error)) return false;
    screen_uniform_ = glGetUniformLocation(program_, "screen");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer has to be bound before the attributes are described, because each attribute
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    float_attribute(0, 2, stride, offsetof(Vertex, x));
    float_attribute(1, 2, stride, offsetof(Vertex, u));
    float_attribute(2, 4, stride, offsetof(Vertex, r));

    // A white texel leaves the vertex colour unchanged when multiplied, so plain quads share the
    // shader, and often the batch, with textured ones.
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = upload_rgba(1, 1, white);
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
    ready_ = true;
    return true;
}

TextureId GlRenderer::upload_rgba(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void GlRenderer::release(TextureId texture) {
    if (texture == 0) return;
    // Quads still waiting in the batch refer to this texture, so they are drawn before it is
    // deleted.
    if (texture == batch_texture_) flush();
    glDeleteTextures(1, &texture);
}

void GlRenderer::drop_multisampling() {
    if (msaa_fbo_) glDeleteFramebuffers(1, &msaa_fbo_);
    if (msaa_colour_) glDeleteRenderbuffers(1, &msaa_colour_);
    if (msaa_depth_) glDeleteRenderbuffers(1, &msaa_depth_);
    // With the names back at 0 a repeated call does nothing, and begin_frame binds the window's
    // own framebuffer.
    msaa_fbo_ = msaa_colour_ = msaa_depth_ = 0;
    msaa_samples_ = 0;
}

void GlRenderer::prepare_multisampling(int samples) {
    // A request for 8 samples where the driver allows 4 gives 4; a result of 0 or 1 means drawing
    // without multisampling.
    samples = std::clamp(samples, 0, max_samples_);
    if (samples < 2) {
        drop_multisampling();
        return;
    }
    if (msaa_fbo_ && samples == msaa_samples_ && width_ == msaa_width_ && height_ == msaa_height_)
        return;
    drop_multisampling();
    glGenFramebuffers(1, &msaa_fbo_);
    glGenRenderbuffers(1, &msaa_colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glGenRenderbuffers(1, &msaa_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa_depth_);
    // Colour and depth need the same sample count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_,
                                     height_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_);
    // If the driver refuses the combination, the frame falls back to the window's framebuffer and
    // samples() reports 0.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drop_multisampling();
        return;
    }
    msaa_samples_ = samples;
    msaa_width_ = width_;
    msaa_height_ = height_;
}

void GlRenderer::begin_frame(int width, int height, engine::Color clear, int samples) {
    // At least one pixel each way, as the vertex shader divides by the screen size.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    origin_ = {};
    prepare_multisampling(samples);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa_fbo_);
    glViewport(0, 0, width_, height_);
    glClearColor(clear.r, clear.g, clear.b, 1);
    // glClear obeys the depth mask, so a pass that left depth writes off would otherwise keep the
    // old depth values.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    batch_.clear();
    batch_texture_ = white_;
    restore_state();
}

void GlRenderer::set_frame_viewport(int width, int height) {
    // OpenGL counts y from the bottom: in a window 1080 high, a frame 800 high with its origin at
    // y 100 starts at 1080 - 100 - 800 = 180.
    glViewport(static_cast<GLint>(origin_.x),
               static_cast<GLint>(static_cast<float>(height_) - origin_.y) - height, width, height);
}

void GlRenderer::set_frame_sub_viewport(engine::Rect r) {
    const auto x = static_cast<GLint>(origin_.x + r.x);
    const auto y = static_cast<GLint>(static_cast<float>(height_) - origin_.y - r.y - r.h);
    const auto w = static_cast<GLsizei>(r.w), h = static_cast<GLsizei>(r.h);
    glViewport(x, y, w, h);
    // glClear ignores the viewport but respects the scissor box, so this confines the depth clear
    // to the small view. The scissor stays on until restore_state.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::restore_state() {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: 0.5 drawn over an opaque pixel
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screen_uniform_, static_cast<float>(width_), static_cast<float>(height_));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::quad(const std::array<engine::Vec2, 4>& c, engine::Color color,
                      TextureId texture) {
    if (color.a <= 0) return;
    if (texture == 0) texture = white_;
    if (texture != batch_texture_) {
        flush();
        batch_texture_ = texture;
    }
    // The origin is added as the vertex is stored, so a later set_origin does not move quads
    // already batched.
    auto v = [&](engine::Vec2 p, float u, float w) {
        batch_.push_back(
            {p.x + origin_.x, p.y + origin_.y, u, w, color.r, color.g, color.b, color.a});
    };
    // Two triangles share the diagonal from top-left to bottom-right: corners 0, 1, 2 and 0, 2, 3.
    v(c[0], 0, 0);
    v(c[1], 1, 0);
    v(c[2], 1, 1);
    v(c[0], 0, 0);
    v(c[2], 1, 1);
    v(c[3], 0, 1);
}

void GlRenderer::rect(engine::Rect r, engine::Color color, TextureId texture) {
    quad({engine::Vec2{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}},
         color, texture);
}

void GlRenderer::flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batch_texture_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)),
                 batch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    batch_.clear();
}

void GlRenderer::end_frame() {
    flush();
    if (msaa_fbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and destination rectangles are the same size, as resolving a multisampled buffer
        // requires.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

Bitmap GlRenderer::read_back_buffer() const {
    Bitmap b;
    b.width = width_;
    b.height = height_;
    b.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
    std::vector<std::uint8_t> upside_down(b.pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows of three-byte pixels are packed without padding; with the default alignment of 4, a
    // width of 5 would take 16 bytes a row instead of 15 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, upside_down.data());
    const std::size_t row = static_cast<std::size_t>(width_) * 3;
    // glReadPixels delivers the bottom row first, so row 0 of the bitmap is copied from row
    // height_ - 1.
    for (int y = 0; y < height_; ++y)
        std::copy_n(upside_down.begin() +
                        static_cast<long>(row * static_cast<std::size_t>(height_ - 1 - y)),
                    row, b.pixels.begin() + static_cast<long>(row * static_cast<std::size_t>(y)));
    return b;
}

}  // namespace desktop
