/*
 * Holds the vocabulary that level files are checked against, as fixed tables with exact,
 * case-sensitive lookups over them. The tag lists are filtered out of the bus rules' own table,
 * bus_tags(), while the component table, the scene operations and the scene object names are
 * written out here. Each table is built on the first call that needs it and then kept unchanged
 * for the life of the program, so callers may hold on to the references and pointers they get. A
 * name that is not found gives false or a null pointer, and reporting it is left to the caller.
 */
#include "content/levels/schema.h"

#include <algorithm>

#include "missions/bus_tags.h"

namespace content::levels {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

using K = FieldKind;

// The braces fill FieldSchema by position: name, kind, required, allows_empty_entries. Swapping
// the two flags in the struct would still compile and silently change the meaning of each field in
// the table.
FieldSchema req(std::string name, FieldKind kind) {
    return {std::move(name), kind, true, false};
}
// A FieldSchema has no place for a default, so whoever reads an optional field must supply the
// value to use when it is absent.
FieldSchema opt(std::string name, FieldKind kind) {
    return {std::move(name), kind, false, false};
}
// Differs from opt only in the last flag: a list such as ["A", null, "B"] is allowed and its null
// entry counts as an empty reference. The field itself may still be left out.
FieldSchema holes(std::string name) {  // a list that may hold empty entries
    return {std::move(name), K::Objects, false, true};
}

// Entries are filled by position: name, fields, operations, then the game flag, which stays true
// when omitted. The names are lookup keys compared letter for letter, so tidying a spelling such
// as "stundents" here would stop files that use it from matching. Names must also be unique,
// because component_schema returns the first match and a second entry would never be found.
std::vector<ComponentSchema> make_schemas() {
    std::vector<ComponentSchema> s;
    // Route markers and the props the bus's rules fire.
    s.push_back({"nextCheckpoint",
                 {opt("nextWaypoint", K::Object), opt("showNotification", K::Bool),
                  opt("notification", K::Text), req("cubeRenderer", K::Renderer)},
                 {"ChangeColor"}});
    // Here cubeRenderer is optional, while nextCheckpoint requires it, although both offer
    // ChangeColor.
    s.push_back({"nextPickPoint",
                 {opt("nextPoint", K::Object), opt("cubeRenderer", K::Renderer),
                  opt("stundents", K::Object)},
                 {"ChangeColor"}});
    s.push_back({"AirBalloonMove", {req("coinCollected", K::Template)}, {"ThrowCoin"}});
    s.push_back({"ExtraEffect", {req("effect", K::Template)}, {"ShowEffect"}});
    s.push_back({"runingCar", {req("ThisAnimation", K::Animator)}, {}});
    s.push_back({"moveslide", {req("ThisAnimation", K::Animator)}, {}});
    s.push_back(
        {"offobjects", {req("offtheseobjects", K::Objects), req("dooranimtion", K::Animator)}, {}});
    // "offobjects" is a field here and also the name of the component above. The two don't clash,
    // since fields are searched only within their own component.
    s.push_back({"triggersOptimized", {req("offobjects", K::Objects)}, {}});
    s.push_back({"rotateFan", {opt("speed", K::Float)}, {}});
    s.push_back({"cubeposition", {req("pos", K::Object)}, {}});
    s.push_back({"SecondaryCamera", {req("camera", K::Camera)}, {}});
    // With no fields listed, field_schema returns null for whatever field name is asked of this
    // component.
    s.push_back({"SelfDestroyer", {}, {}});
    s.push_back({"MoveArrowOffset", {opt("scrollSpeed", K::Float)}, {}});
    s.push_back(
        {"UITextTypeWriter",
         {req("textToBeTyped", K::UiText), req("text", K::Text), opt("audioSource", K::Audio)},
         {"StartTyping"}});
    // Passengers.
    s.push_back({"passengerMove",
                 {req("waypointContainer", K::Objects), opt("lastone", K::Bool),
                  req("speed", K::Float), opt("gameManager", K::Manager)},
                 {"GameOn"}});
    // waypointContainer is a single object path here but a list of paths in passengerMove. A
    // field's kind belongs to its component, so it can't be looked up by field name alone.
    s.push_back({"DropPassenger",
                 {req("waypointContainer", K::Object), opt("lastone", K::Bool)},
                 {"GameOn"}});
    s.push_back({"studentWalk", {req("endPOint", K::Object)}, {}});
    // Errands.
    s.push_back(
        {"CarWash",
         {req("Camera", K::Object), req("Cinematic", K::Object), req("BusCamera", K::Object),
          req("Button", K::Object), opt("gamemanager", K::Manager), holes("ObjectsDisbale"),
          holes("enableObjectss"), req("StartAnimation", K::Animator), req("BusP", K::Object),
          req("thisparent", K::Object), opt("defaultcolor", K::Color)},
         {"DisableObjects", "EnableButton", "buyButton", "finish"}});
    // Shares its four operation names with CarWash, so an operation name alone doesn't tell which
    // component is meant.
    s.push_back({"ShopKeeper",
                 {req("character", K::Object), req("CharacterP", K::Object),
                  req("Camera", K::Object), req("Cinematic", K::Object),
                  req("BusCamera", K::Object), req("Bus", K::Object), req("Button", K::Object),
                  req("Circle", K::Object), req("text", K::Object), opt("gamemanager", K::Manager),
                  holes("ObjectsDisbale"), req("StartAnimation", K::Animator)},
                 {"DisableObjects", "EnableButton", "buyButton", "finish"}});
    // ObjectsDisbale is made with opt here, not holes, so unlike in CarWash and ShopKeeper its
    // list may not contain null entries.
    s.push_back(
        {"Principal",
         {req("character", K::Object), req("CharacterP", K::Object), req("Camera", K::Object),
          req("Cinematic", K::Object), req("Circle", K::Object), opt("gamemanager", K::Manager),
          req("StartAnimation", K::Animator), req("Character_arrow", K::Object),
          req("Bus_arrow", K::Object), req("Bus_Point", K::Object), req("TakeButton", K::Object),
          req("cashimage", K::Object), req("typing", K::Object), opt("ObjectsDisbale", K::Objects),
          opt("EnableObjects", K::Objects), opt("disableimage", K::Images)},
         {"DisableObjects", "takecash", "enableBusPoint", "finish"}});
    s.push_back({"DummyManager", {req("bus", K::Object)}, {}});
    s.push_back({"carsCollider", {opt("gameManager", K::Manager)}, {}});
    // Pieces of the engine a level object may carry.
    s.push_back({"Animator",
                 {req("clips", K::Clips), opt("play", K::Name), opt("enabled", K::Bool),
                  opt("triggers", K::Pairs)},
                 {},
                 false});
    // The empty operations list has to be written out, because the game flag comes after it and
    // can only be reached by position.
    s.push_back({"Light",
                 {opt("kind", K::Name), opt("color", K::Color), opt("intensity", K::Float),
                  opt("range", K::Float), opt("spot_angle", K::Float)},
                 {},
                 false});
    s.push_back({"Effect", {req("kind", K::Name), opt("looping", K::Bool)}, {}, false});
    s.push_back({"Camera", {opt("far", K::Float), opt("fov", K::Float)}, {}, false});
    s.push_back({"RigidBody", {opt("kinematic", K::Bool), opt("mass", K::Float)}, {}, false});
    s.push_back({"AudioSource", {opt("clip", K::Name), opt("loop", K::Bool)}, {}, false});
    // The kinds describe each field on its own. An edge [0, 5] beside only four nodes still has
    // the right kind, so nothing in this entry bounds the indices.
    s.push_back({"RoadNetwork", {req("nodes", K::Points), req("edges", K::Pairs)}, {}, false});
    s.push_back(
        {"TrafficWaypoint", {opt("next", K::Objects), opt("speed_limit", K::Float)}, {}, false});
    s.push_back({"TrafficCar",
                 {opt("target", K::Object), opt("cruise_speed", K::Float), opt("length", K::Float)},
                 {},
                 false});
    s.push_back({"TrafficSignal",
                 {req("heads", K::Objects), opt("green", K::Float), opt("amber", K::Float),
                  opt("all_red", K::Float), opt("offset", K::Float), opt("stop_back", K::Float),
                  opt("half_road", K::Float)},
                 {},
                 false});
    s.push_back({"Canvas", {opt("sort_order", K::Int)}, {}, false});
    s.push_back({"UiRect",
                 {opt("anchor", K::Vec2), opt("offset", K::Vec2), opt("size", K::Vec2),
                  opt("stretch", K::Bool)},
                 {},
                 false});
    s.push_back({"Text",
                 {opt("text", K::Text), opt("font_size", K::Int), opt("color", K::Color),
                  opt("bold", K::Bool)},
                 {},
                 false});
    s.push_back({"Image", {opt("color", K::Color), opt("picture", K::Name)}, {}, false});
    s.push_back({"Button", {req("calls", K::Calls)}, {}, false});
    return s;
}

}  // namespace

namespace {
// Copies the matching tags in the order of bus_tags(). A tag added to that table with this contact
// is therefore accepted in level files without an edit here.
std::vector<std::string> bus_tags_of(BusContact contact) {
    std::vector<std::string> out;
    for (const BusTagMeaning& m : bus_tags())
        if (m.contact == contact) out.emplace_back(m.tag);
    return out;
}
}  // namespace

// The list is made once, on the first call, so the returned reference stays valid and repeated
// checks don't filter the table again.
const std::vector<std::string>& trigger_tags() {
    static const std::vector<std::string> tags = bus_tags_of(BusContact::Trigger);
    return tags;
}

const std::vector<std::string>& collision_tags() {
    static const std::vector<std::string> tags = bus_tags_of(BusContact::Knock);
    return tags;
}

bool is_trigger_tag(const std::string& tag) {
    return contains(trigger_tags(), tag);
}
bool is_collision_tag(const std::string& tag) {
    return contains(collision_tags(), tag);
}

// The empty string is in the list, so an object without a tag passes just as one tagged "Untagged"
// does. Case matters: "pickChild" is known and "pickchild" is not.
bool known_tag(const std::string& tag) {
    static const std::vector<std::string> others = {"",          "Untagged",    "pickChild",
                                                    "Character", "GameManager", "MainCamera"};
    return is_trigger_tag(tag) || is_collision_tag(tag) || contains(others, tag);
}

const std::vector<ComponentSchema>& component_schemas() {
    static const std::vector<ComponentSchema> all = make_schemas();
    return all;
}

// The result points into the static table, so it must not be freed and stays valid. Test it for
// null before passing it on to field_schema, which takes a reference.
const ComponentSchema* component_schema(const std::string& name) {
    for (const auto& c : component_schemas())
        if (c.name == name) return &c;
    return nullptr;
}

// The result points inside `c`, so it lives only as long as that schema does. Passing a temporary
// copy would leave it dangling; schemas from component_schemas() last for the whole program.
const FieldSchema* field_schema(const ComponentSchema& c, const std::string& field) {
    for (const auto& f : c.fields)
        if (f.name == field) return &f;
    return nullptr;
}

// These are bare operation names with no type in front, so a "Type.operation" string has to be
// split before it is compared with them.
const std::vector<std::string>& scene_bound_operations() {
    static const std::vector<std::string> ops = {"Levelarrows",     "dashboardOn", "time_Scale_one",
                                                 "time_Scale_Zero", "enablebus",   "unlockvehicle",
                                                 "StartGame"};
    return ops;
}

// Expects the name without the leading slash used in level files: "GameManager" is found,
// "/GameManager" is not. This list is separate from the one in known_tag, so a name present in
// both, such as "MainCamera", has to be changed in each.
bool known_scene_object(const std::string& name) {
    // Named after the controller's fields that refer to them.
    static const std::vector<std::string> names = {
        "GameManager",       "MainCamera",      "SecCamera",
        "Vehicle_camera",    "TPSCamera",       "Driver",
        "Takereward",        "openDoorPanel",   "mainController",
        "Vehicle_Canvas",    "TPS_Canvas",      "startmission",
        "notificationPanel", "inoutBtn",        "Timer",
        "hitchanceimage",    "CityEnvironment", "ParkingEnvironment",
        "FreeModeProps",     "WaypointsForRam"};
    return contains(names, name);
}

}  // namespace content::levels
