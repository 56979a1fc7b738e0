#pragma once

#include <string>
#include <vector>

// What the level files may say: the tags the bus's rules know, and every component a level
// object may carry with its fields and their kinds. The loader rejects anything else.
namespace content::levels {

// Tags of trigger volumes the bus reacts to on entering, and of solid things it reacts to on
// touching.
const std::vector<std::string>& trigger_tags();
const std::vector<std::string>& collision_tags();
// Every tag a level object may carry: the two lists above and the few the game looks up
// ("pickChild", "Character", "GameManager", "MainCamera", "Player").
bool known_tag(const std::string& tag);
bool is_trigger_tag(const std::string& tag);
bool is_collision_tag(const std::string& tag);

enum class FieldKind {
    Bool,
    Int,
    Float,
    Text,      // a string shown or typed
    Name,      // a string naming something (a clip, a style)
    Color,     // "#rrggbb" or "#rrggbbaa"
    Vec3,      // [x, y, z]
    Vec2,      // [x, y]
    Object,    // a path to a scene object
    Objects,   // a list of paths; null entries where the field allows empty ones
    Template,  // the name of a template of this file or of the shared templates
    Animator,  // a path to an object carrying an Animator
    Renderer,  // a path to an object with a shape (its mesh renderer)
    Camera,    // a path to an object carrying a Camera
    UiText,    // a path to an object carrying a Text
    Audio,     // a path to an object carrying an AudioSource
    Images,    // a list of paths to objects carrying an Image
    Manager,   // a path to the object carrying the GameManager ("/GameManager")
    Clips,     // an Animator's clips (README)
    Calls,   // a list of {"on": path, "call": "Type.operation"} or {"activate"/"deactivate": path}
    Points,  // a list of [x, y, z]
    Pairs,   // a list of [a, b] node index pairs
};

struct FieldSchema {
    std::string name;
    FieldKind kind;
    bool required = false;
    bool allows_empty_entries = false;  // Objects: null entries are kept as empty references
};

struct ComponentSchema {
    std::string name;
    std::vector<FieldSchema> fields;
    // The component's operations that buttons and animation events may call.
    std::vector<std::string> operations;
    bool game = true;  // a component of the game's rules (else one of the engine's)
};

const std::vector<ComponentSchema>& component_schemas();
const ComponentSchema* component_schema(const std::string& name);
const FieldSchema* field_schema(const ComponentSchema& c, const std::string& field);

// Operations of the mission controller that only the scene calls (buttons, animation events);
// the coverage check wants each bound somewhere.
const std::vector<std::string>& scene_bound_operations();

// Objects of the gameplay scene outside the level files that a level may name with "/Name":
// the mission controller, its cameras, panels and the walking driver.
bool known_scene_object(const std::string& name);

}  // namespace content::levels
