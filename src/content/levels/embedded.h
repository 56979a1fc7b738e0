#pragma once

#include <string_view>
#include <vector>

namespace content::levels {

// One of the game's level files as built into the program: its path under
// src/content/levels/data ("career/career_00.json") and its text.
struct EmbeddedFile {
    std::string_view name;
    std::string_view text;
};

const std::vector<EmbeddedFile>& embedded_files();

}  // namespace content::levels
