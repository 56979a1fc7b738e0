#include "world_draw/patterns.h"

#include <algorithm>
#include <cstdlib>

namespace world_draw {

namespace {

// A pattern's grey at a texel; false for a name no pattern has.
bool pattern_value(const std::string& name, int x, int y, float& v) {
    constexpr int n = kPatternSize;
    v = 1;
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
        return false;
    }
    return true;
}

}  // namespace

bool pattern_known(const std::string& name) {
    float v;
    return !name.empty() && pattern_value(name, 0, 0, v);
}

std::vector<std::uint8_t> pattern_pixels(const std::string& name) {
    constexpr int n = kPatternSize;
    if (!pattern_known(name)) return {};
    std::vector<std::uint8_t> px(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float v = 1;
            pattern_value(name, x, y, v);
            auto g = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
            std::size_t i = static_cast<std::size_t>(y * n + x) * 4;
            px[i] = px[i + 1] = px[i + 2] = g;
        }
    return px;
}

}  // namespace world_draw
