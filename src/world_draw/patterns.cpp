#include "world_draw/patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace world_draw {

namespace {

// A pattern's grey and alpha at a texel; false for a name no pattern has.
bool pattern_value(const std::string& name, int x, int y, float& v, float& a) {
    constexpr int n = kPatternSize;
    v = 1;
    a = 1;
    if (name == "arrows") {  // chevrons pointing along +u
        int d = (x - std::abs(y - n / 2) + n) % (n / 2);
        v = d < n / 8 ? 1.0f : 0.18f;
    } else if (name == "stripes") {
        v = ((x + y) / 8) % 2 ? 1.0f : 0.2f;
    } else if (name == "windows") {  // a wall with two rows of two framed panes
        int cx = x % 32, cy = y % 32;
        const bool pane = cx >= 6 && cx < 26 && cy >= 8 && cy < 26;
        const bool frame = cx >= 4 && cx < 28 && cy >= 6 && cy < 28;
        const bool mullion = cx == 15 || cx == 16;
        v = pane && !mullion ? 0.35f : frame ? 0.72f : 1.0f;
    } else if (name == "checker") {
        v = ((x / 8) + (y / 8)) % 2 ? 1.0f : 0.55f;
    } else if (name == "blob") {  // a soft round shadow: solid in the middle, gone at the edge
        const float dx = (static_cast<float>(x) + 0.5f) / (n / 2) - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / (n / 2) - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        const float t = std::clamp((1 - r) / 0.6f, 0.0f, 1.0f);
        a = t * t * (3 - 2 * t);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool pattern_known(const std::string& name) {
    float v, a;
    return !name.empty() && pattern_value(name, 0, 0, v, a);
}

std::vector<std::uint8_t> pattern_pixels(const std::string& name) {
    constexpr int n = kPatternSize;
    if (!pattern_known(name)) return {};
    std::vector<std::uint8_t> px(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float v = 1, a = 1;
            pattern_value(name, x, y, v, a);
            auto g = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            std::size_t i = static_cast<std::size_t>(y * n + x) * 4;
            px[i] = px[i + 1] = px[i + 2] = g;
            px[i + 3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
        }
    return px;
}

}  // namespace world_draw
