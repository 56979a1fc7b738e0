#pragma once

#include <array>
#include <string>
#include <vector>

#include "desktop/bitmap.h"
#include "platform/core/math.h"

namespace desktop {

using TextureId = unsigned int;  // an OpenGL texture name; 0 draws plain colour

// Draws coloured and textured quads in window pixels (origin top-left, y down), in the order
// given, with alpha blending; optionally through a multisampled buffer (the quality presets).
// Every frame starts with a cleared depth buffer for the 3D pass that may come first.
class GlRenderer {
  public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current OpenGL 3.3 core context.
    bool init(std::string& error);

    void begin_frame(int width, int height, engine::Color clear, int samples);
    // Where the point (0, 0) of the coordinates given to quad and rect lies in the window (a
    // portrait scene's frame inside a wider window); the window's top-left after begin_frame.
    void set_origin(engine::Vec2 origin) { origin_ = origin; }
    engine::Vec2 origin() const { return origin_; }
    // Points OpenGL's viewport at the frame of `width` x `height` pixels at the origin, for passes
    // that draw through the viewport (the 3D world); restore_state gives the whole window back.
    void set_frame_viewport(int width, int height);
    // The same for a part `r` of the frame (frame pixels from its top-left), clipped to it and
    // with its depth cleared: a small view drawn over the main one.
    void set_frame_sub_viewport(engine::Rect r);
    // Corners: top-left, top-right, bottom-right, bottom-left; the texture covers the whole quad.
    void quad(const std::array<engine::Vec2, 4>& corners, engine::Color color,
              TextureId texture = 0);
    void rect(engine::Rect r, engine::Color color, TextureId texture = 0);
    // Draws the quads batched so far (before another pass draws over them).
    void flush();
    // Takes the GL state back after another pass (the 3D world) drew with its own.
    void restore_state();
    // Resolves the multisampled buffer into the window's back buffer.
    void end_frame();
    // The back buffer as drawn by the last end_frame (read before the swap).
    Bitmap read_back_buffer() const;

    TextureId upload_rgba(int width, int height, const void* pixels);
    void release(TextureId texture);
    int samples() const { return msaa_samples_; }

  private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void prepare_multisampling(int samples);
    void drop_multisampling();

    std::vector<Vertex> batch_;
    TextureId batch_texture_ = 0;
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
    int screen_uniform_ = -1;
    unsigned msaa_fbo_ = 0, msaa_colour_ = 0, msaa_depth_ = 0;
    int msaa_width_ = 0, msaa_height_ = 0, msaa_samples_ = 0, max_samples_ = 0;
    int width_ = 0, height_ = 0;
    engine::Vec2 origin_{};
    bool ready_ = false;
};

}  // namespace desktop
