#include "desktop/hud_pictures.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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

namespace {

// Signed distance from p to a box centred at c with half sizes h (negative inside).
float box_distance(float px, float py, float cx, float cy, float hx, float hy) {
    const float dx = std::abs(px - cx) - hx, dy = std::abs(py - cy) - hy;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

constexpr Paint kInk{0.92f, 0.94f, 0.97f};
constexpr Paint kStone{0.55f, 0.60f, 0.68f};
constexpr Paint kWindow{0.98f, 0.80f, 0.30f};
constexpr Paint kBrick{0.78f, 0.36f, 0.24f};
constexpr Paint kSignRed{0.86f, 0.16f, 0.14f};
constexpr Paint kConeOrange{0.96f, 0.50f, 0.10f};
constexpr Paint kCarBlue{0.30f, 0.55f, 0.90f};
constexpr Paint kTyre{0.12f, 0.12f, 0.14f};
constexpr Paint kLampOff{0.30f, 0.30f, 0.30f};

// The picture beside a knock's notice: what was hit, drawn in a few flat shapes on a 0..1
// square (y down).
Pixel notice_pixel(const std::string& kind, float x, float y, float px) {
    Pixel p;
    auto rect = [&](Paint paint, float cx, float cy, float hx, float hy) {
        p.over(paint, coverage(box_distance(x, y, cx, cy, hx, hy) / px));
    };
    auto disc = [&](Paint paint, float cx, float cy, float r) {
        p.over(paint, coverage((std::hypot(x - cx, y - cy) - r) / px));
    };
    if (kind == "building") {
        rect(kStone, 0.5f, 0.55f, 0.28f, 0.42f);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                rect(kWindow, 0.34f + 0.16f * static_cast<float>(col),
                     0.25f + 0.17f * static_cast<float>(row), 0.045f, 0.05f);
    } else if (kind == "pole") {
        rect(kStone, 0.5f, 0.58f, 0.045f, 0.38f);
        rect(kStone, 0.62f, 0.2f, 0.16f, 0.035f);
        disc(kWindow, 0.76f, 0.27f, 0.06f);
    } else if (kind == "mailbox") {
        rect(kStone, 0.5f, 0.75f, 0.045f, 0.22f);
        rect(kSignRed, 0.5f, 0.4f, 0.24f, 0.16f);
        rect(kInk, 0.5f, 0.36f, 0.14f, 0.025f);
    } else if (kind == "wall") {
        rect(kBrick, 0.5f, 0.5f, 0.42f, 0.32f);
        for (int row = 0; row < 4; ++row) rect(kInk, 0.5f, 0.34f + 0.16f * row, 0.42f, 0.012f);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                rect(kInk, 0.25f + 0.25f * col + (row % 2 ? 0.125f : 0.0f), 0.26f + 0.16f * row,
                     0.012f, 0.08f);
    } else if (kind == "wrong way") {
        disc(kSignRed, 0.5f, 0.5f, 0.44f);
        rect(kInk, 0.5f, 0.5f, 0.3f, 0.08f);
    } else if (kind == "cone") {
        const float half = 0.06f + 0.3f * std::clamp((y - 0.1f) / 0.75f, 0.0f, 1.0f);
        if (y > 0.1f && y < 0.85f) p.over(kConeOrange, coverage((std::abs(x - 0.5f) - half) / px));
        rect(kInk, 0.5f, 0.5f, 0.2f, 0.05f);
        rect(kConeOrange, 0.5f, 0.88f, 0.42f, 0.04f);
    } else if (kind == "car") {
        rect(kCarBlue, 0.5f, 0.58f, 0.44f, 0.14f);
        rect(kCarBlue, 0.46f, 0.38f, 0.24f, 0.1f);
        rect(kInk, 0.46f, 0.38f, 0.18f, 0.06f);
        disc(kTyre, 0.26f, 0.74f, 0.1f);
        disc(kTyre, 0.74f, 0.74f, 0.1f);
    } else if (kind == "red light") {
        // A lamp head, its red lamp lit over the dark amber and green.
        rect(kTyre, 0.5f, 0.5f, 0.2f, 0.44f);
        disc(kSignRed, 0.5f, 0.22f, 0.12f);
        disc(kLampOff, 0.5f, 0.5f, 0.12f);
        disc(kLampOff, 0.5f, 0.78f, 0.12f);
    }
    return p;
}

RgbaPicture notice_picture(const std::string& kind, int size) {
    RgbaPicture out;
    out.width = out.height = size;
    out.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float px = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Pixel p = notice_pixel(kind, (static_cast<float>(x) + 0.5f) * px,
                                         (static_cast<float>(y) + 0.5f) * px, px);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            const Paint straight = p.a > 0 ? Paint{p.r / p.a, p.g / p.a, p.b / p.a} : kInk;
            out.pixels[i] = byte(straight.r);
            out.pixels[i + 1] = byte(straight.g);
            out.pixels[i + 2] = byte(straight.b);
            out.pixels[i + 3] = byte(p.a);
        }
    return out;
}

}  // namespace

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
    constexpr std::string_view kNotice = "notice ";
    if (picture_name.rfind(kNotice, 0) == 0)
        return notice_picture(picture_name.substr(kNotice.size()), 96);
    return {};
}

}  // namespace desktop
