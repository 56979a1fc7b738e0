#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

// The level data as read from the game's JSON files (format: README.md beside this file). The
// loader fills these and checks them; the builder turns them into scene objects.
namespace content::levels {

using Json = nlohmann::json;

// What an object looks like: one primitive mesh, or a model from the content's model builders.
struct ShapeData {
    std::string mesh;            // "box", "cylinder", "cone", "sphere", "plane"; empty: none
    engine::Vec3 size{1, 1, 1};  // box and plane: extents; cylinder/cone: diameter, height, top
    engine::Color color{0.8f, 0.8f, 0.8f, 1};
    std::string texture;  // a named pattern ("arrows", "stripes", "windows")
    engine::Vec2 texture_scale{1, 1};
    bool unlit = false;
    engine::Color emission{0, 0, 0, 0};  // lamps and lit windows; black: none
    bool cast_shadows = true;
    std::string model;  // a model kind ("tree", "building", "child"...); empty: the mesh
};

struct ColliderData {
    std::string kind = "box";  // "box", "sphere", "capsule"
    bool trigger = false;
    engine::Vec3 size{1, 1, 1};  // box
    engine::Vec3 center{};
    float radius = 0.5f, height = 2;  // sphere and capsule
};

// A component named as the game's code names it, with its fields as written in the file.
struct ComponentData {
    std::string type;
    Json fields = Json::object();
};

struct Node {
    std::string name;
    std::string tag;
    bool active = true;
    engine::Vec3 position{};
    engine::Vec3 euler{};  // degrees
    engine::Vec3 scale{1, 1, 1};
    std::optional<ShapeData> shape;
    std::vector<ColliderData> colliders;
    std::vector<ComponentData> components;
    std::vector<Node> children;

    const ComponentData* component(const std::string& type) const {
        for (const auto& c : components)
            if (c.type == type) return &c;
        return nullptr;
    }
    bool has_trigger() const {
        for (const auto& c : colliders)
            if (c.trigger) return true;
        return false;
    }
    bool has_solid() const {
        for (const auto& c : colliders)
            if (!c.trigger) return true;
        return false;
    }
};

// One step of a level as the autopilot plays it, in the order a player does them.
struct Objective {
    enum class Kind { Drive, Walk, Press, Wait };
    Kind kind = Kind::Drive;
    std::string target;  // Drive/Walk: an object path (see README); Press: an operation name
    double seconds = 0;  // Wait
    std::string note;    // what the step is for, for people reading a log
};

enum class Mode { Career, Parking, Free };

// The values of one mission record; scene objects are paths inside the level's root.
struct RecordData {
    float maxTime = 0;
    std::string MissionStatement;
    int weather = 1;  // myweather: rainy 0, simple 1
    int timenow = 1;  // timeview: Evening 0, Morning 1, night 2
    bool opendoorPanle = false, Driver = false, dropOnly = false, destination = false;
    std::string BusSpawnPosition, SecCameraPosition, FinishCameraPosition, CharacterPos;
};

struct LevelData {
    std::string file;  // where it came from, for messages
    Mode mode = Mode::Career;
    int index = 0;
    std::string environment = "city";  // "city" or "parking"
    std::string idea;                  // one line: what the level is
    RecordData record;
    std::vector<Objective> objectives;
    std::vector<std::string> differentpos;  // free mode: spawn objects
    Node root;
    std::vector<std::pair<std::string, Node>> templates;
};

struct WorldData {
    std::string file;
    std::string name;  // the root's name ("CityEnvironment", "ParkingEnvironment")
    Node root;
    std::vector<std::pair<std::string, Node>> templates;
};

}  // namespace content::levels
