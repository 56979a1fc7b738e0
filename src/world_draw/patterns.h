#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace world_draw {

// The patterns materials name by their texture ("arrows", "stripes", "windows", "checker",
// "blob": a soft round shadow in the alpha).
constexpr int kPatternSize = 64;  // texels per side

// Whether a material's texture name is one of the patterns; any other name draws a plain colour.
bool pattern_known(const std::string& name);

// A pattern's RGBA texels, kPatternSize a side, white where the material's colour shows in
// full; empty for a name no pattern has.
std::vector<std::uint8_t> pattern_pixels(const std::string& name);

}  // namespace world_draw
