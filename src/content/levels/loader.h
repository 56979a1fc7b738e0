#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/levels/level_data.h"

// Reads the game's level files and checks every object when it is read: its tag, its components
// and their fields, the references the rules need. Faults are collected, never thrown: each names
// the level (or world) and the object, "career level 3: Stop1/Camera: ...".
namespace content::levels {

struct Faults {
    std::vector<std::string> lines;
    void add(const std::string& where, const std::string& object, const std::string& what) {
        lines.push_back(where + ": " + (object.empty() ? "" : object + ": ") + what);
    }
    bool empty() const { return lines.empty(); }
};

// One whole set of game data: both worlds, the shared templates and every level.
struct Catalogue {
    WorldData city, parking, traffic;  // traffic: the waypoint network WaypointsForRam
    std::vector<std::pair<std::string, Node>> templates;  // shared by every file
    std::vector<LevelData> career, parking_levels;
    LevelData free;
    Faults faults;
};

// How a file names itself in messages: "career level 3", "parking level 0", "free mode", "city".
std::string level_label(Mode mode, int index);

// Parses one level file's text (the shape of each part is checked here; how the parts fit the
// worlds and the rules, in check_catalogue). `file` is the name used in messages until the file
// says which level it is.
LevelData parse_level(std::string_view text, const std::string& file, Faults& faults);
WorldData parse_world(std::string_view text, const std::string& file, Faults& faults);
std::vector<std::pair<std::string, Node>> parse_templates(std::string_view text,
                                                          const std::string& file, Faults& faults);

// Every check that needs more than one object: references resolve to objects of the right kind,
// the rules' needs of each tagged trigger, passengers and their paths, record indices, a frozen
// bus always has an outcome to come. Adds to c.faults.
void check_catalogue(Catalogue& c);

// The game's own data, embedded in the program, read and checked once.
const Catalogue& game_catalogue();
// The same read from given files (name, text), for tests and tools.
Catalogue read_catalogue(const std::vector<std::pair<std::string, std::string>>& files);

// Finds an object of a tree by a path relative to `root` ("Stop1/Camera"); "" is the root.
const Node* find_node(const Node& root, std::string_view path);

}  // namespace content::levels
