#include "desktop/hud_pictures.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

struct Paint {
    float r, g, b;
};

constexpr Paint kRim{0.13f, 0.15f, 0.18f};
constexpr Paint kRimEdge{0.36f, 0.39f, 0.44f};
constexpr Paint kSpoke{0.62f, 0.66f, 0.71f};
constexpr Paint kHub{0.20f, 0.22f, 0.26f};
constexpr Paint kHornCap{0.80f, 0.83f, 0.87f};
constexpr Paint kMark{0.96f, 0.72f, 0.0f};

// How much of a pixel a shape covers, from its signed distance to the pixel's centre (negative
// inside): a one-pixel soft edge.
float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Distance from p to the segment a-b.
float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Layers painted back to front over a transparent pixel (premultiplied while painting).
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
    void over(Paint p, float alpha) {
        r = p.r * alpha + r * (1 - alpha);
        g = p.g * alpha + g * (1 - alpha);
        b = p.b * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
};

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

RgbaPicture steering_wheel_picture(int size) {
    RgbaPicture out;
    size = std::max(8, size);
    out.width = out.height = size;
    out.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float s = static_cast<float>(size);
    const float c = s / 2;
    const float outer = s * 0.49f, inner = s * 0.40f;  // the rim
    const float hub = s * 0.13f, cap = s * 0.065f;
    const float spoke_half = s * 0.045f;
    const float mark_half = s * 0.05f;  // half the mark's length along the rim

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f - c,
                        py = static_cast<float>(y) + 0.5f - c;
            const float r = std::hypot(px, py);
            Pixel p;
            // Spokes: left, right and down (screen y grows down), from the hub into the rim.
            float spoke = std::min({segment_distance(px, py, 0, 0, -inner - 2, 0),
                                    segment_distance(px, py, 0, 0, inner + 2, 0),
                                    segment_distance(px, py, 0, 0, 0, inner + 2)});
            p.over(kSpoke, coverage(spoke - spoke_half));
            p.over(kHub, coverage(r - hub));
            p.over(kHornCap, coverage(r - cap));
            const float rim = std::abs(r - (outer + inner) / 2) - (outer - inner) / 2;
            p.over(kRim, coverage(rim));
            // The rim's inner edge catches the light.
            const float edge = std::abs(r - (inner + s * 0.012f)) - s * 0.012f;
            p.over(kRimEdge, coverage(std::max(edge, rim)));
            // The mark at twelve o'clock: along the rim, within its width.
            const float along = std::abs(std::atan2(px, -py)) * r;
            p.over(kMark, coverage(std::max(rim + 1, along - mark_half)));

            std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                             static_cast<std::size_t>(x)) *
                            4;
            // Straight alpha; a clear pixel keeps the rim's colour, so filtering at the wheel's
            // edge blends towards the rim and not towards black.
            Paint straight = p.a > 0 ? Paint{p.r / p.a, p.g / p.a, p.b / p.a} : kRim;
            out.pixels[i] = byte(straight.r);
            out.pixels[i + 1] = byte(straight.g);
            out.pixels[i + 2] = byte(straight.b);
            out.pixels[i + 3] = byte(p.a);
        }
    return out;
}

RgbaPicture direction_arrow_picture(int size) {
    RgbaPicture out;
    size = std::max(8, size);
    out.width = out.height = size;
    out.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // In units of the picture, x from the middle, y from the top.
            const float u = (static_cast<float>(x) + 0.5f) / s - 0.5f,
                        v = (static_cast<float>(y) + 0.5f) / s;
            // The head: a triangle from the tip at the top to its base half-way down.
            const bool head = v >= 0.05f && v <= 0.55f && std::abs(u) <= (v - 0.05f) * 0.9f;
            // The shaft below it.
            const bool shaft = v > 0.55f && v <= 0.95f && std::abs(u) <= 0.14f;
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            out.pixels[i] = out.pixels[i + 1] = out.pixels[i + 2] = 255;  // tinted by the image
            out.pixels[i + 3] = head || shaft ? 255 : 0;
        }
    return out;
}

RgbaPicture hud_picture(const std::string& picture_name) {
    if (picture_name == "steering wheel") return steering_wheel_picture(256);
    if (picture_name == "direction arrow") return direction_arrow_picture(128);
    return {};
}

}  // namespace desktop
