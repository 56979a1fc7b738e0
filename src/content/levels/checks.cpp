// The checks that look across objects: references, the needs of the bus's rules, passengers,
// records and outcomes. One function per concern, all reporting into the catalogue's faults.
#include "content/levels/checks.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "content/bus_fleet.h"
#include "content/levels/loader.h"
#include "content/levels/schema.h"

namespace content::levels {

namespace {

using engine::Quat;
using engine::Vec3;

// These sizes are enforced at the end of the file's checks: career files must cover indices 0 to
// 19, parking files 0 to 14, and free mode must list exactly five entries in `differentpos`.
constexpr int kCareerLevels = 20, kParkingLevels = 15, kFreeSpawns = 5;

// One file being checked: its label, its tree and where "/..." paths lead.
struct Scope {
    // Everything here but the label is a reference, so a Scope must not outlive the catalogue,
    // tree and template list it was made from. `cat` is read-only, while `faults` is the writable
    // list that the reports go to.
    const Catalogue& cat;
    std::string label;
    const Node& root;
    const std::vector<std::pair<std::string, Node>>& templates;
    Faults& faults;

    // Can be const because it writes through the `faults` reference; the checks can therefore take
    // the scope as `const Scope&` and still report.
    void fault(const std::string& object, const std::string& what) const {
        faults.add(label, object, what);
    }

    // A path as the file writes it: relative to its root, or "/Name/..." for an object of the
    // scene outside the file. `external` is set for objects that only the running scene holds.
    const Node* resolve(const std::string& path, bool& external) const {
        // There are three outcomes: a node; null with `external` set, for an object of the running
        // scene; and null with `external` clear, for a name that leads nowhere. A caller that
        // looks at the pointer alone treats the last two alike, which some checks below do on
        // purpose.
        external = false;
        if (path.empty()) return nullptr;
        if (path[0] != '/') return find_node(root, path);
        std::string rest = path.substr(1);
        std::size_t slash = rest.find('/');
        // Splits at the first slash after the leading one: "/City/Road/Stop" gives head "City" and
        // tail "Road/Stop". With no slash, `substr(0, npos)` takes the whole rest as head and the
        // tail is empty.
        std::string head = rest.substr(0, slash);
        std::string tail = slash == std::string::npos ? "" : rest.substr(slash + 1);
        const Node* top = nullptr;
        // A world whose file was not read has an empty name. Without the second test a path such
        // as "/" has an empty head and would match that empty world.
        if (head == cat.city.name && !cat.city.name.empty())
            top = &cat.city.root;
        else if (head == cat.parking.name && !cat.parking.name.empty())
            top = &cat.parking.root;
        else if (head == cat.traffic.name && !cat.traffic.name.empty())
            top = &cat.traffic.root;
        else if (head == cat.free.root.name && !head.empty())
            top = &cat.free.root;
        else if (head == root.name)
            top = &root;
        // The files win over the running scene: once the head matches a tree, a tail that leads
        // nowhere is a plain miss and the scene's own names are not tried.
        if (top) return find_node(*top, tail);
        // The head alone decides here; the tail of a path into the running scene cannot be
        // verified from the files and is ignored.
        if (known_scene_object(head)) {
            external = true;
            return nullptr;
        }
        return nullptr;
    }

    // Looks in the scope's own list and in the shared one. When the shared templates are
    // themselves checked, both are the same list, so they may name each other.
    bool has_template(const std::string& name) const {
        auto named = [&](const auto& p) { return p.first == name; };
        return std::any_of(templates.begin(), templates.end(), named) ||
               std::any_of(cat.templates.begin(), cat.templates.end(), named);
    }
};

// A field read the way a check needs it, whatever the file wrote (its kind is reported apart).
bool flag(const Json& fields, const char* key) {
    // A missing key and a value of another kind both read as false; the kind is tested before
    // `get`, which throws on a mismatch.
    auto it = fields.find(key);
    return it != fields.end() && it->is_boolean() && it->get<bool>();
}
// An empty string stands for both a missing key and a value that is not a string. `resolve` turns
// it into null, so callers need no separate test.
std::string text(const Json& fields, const char* key) {
    auto it = fields.find(key);
    return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Every object of a tree with its path from the root, parents before children.
void walk(const Node& n, const std::string& path,
          const std::function<void(const Node&, const std::string&)>& visit) {
    // The visitor has no way to stop the walk: an early `return` in it leaves that one object, and
    // its children are still visited. Callers pass the root's name as the first path, so reports
    // read "Root/Stop/Child", whereas the relative paths in the files are looked up from the root
    // itself.
    visit(n, path);
    for (const auto& c : n.children) walk(c, path.empty() ? c.name : path + "/" + c.name, visit);
}

// Which of an object's component operations a call may name.
bool callable(const Node* target, bool external, const std::string& path, const std::string& type,
              const std::string& op) {
    // The manager comes before the `external` test because it is matched by its exact path and its
    // own operation list, not by a component in a file.
    if (type == "GameManager")
        return path == "/GameManager" &&
               std::find(game_manager_operations().begin(), game_manager_operations().end(), op) !=
                   game_manager_operations().end();
    // Other objects of the running scene have no node here whose components could be looked at, so
    // a call on them is refused.
    if (external) return false;
    // Three things must hold: the type has a schema, the object carries a component of that type,
    // and the schema lists the operation.
    const ComponentSchema* schema = component_schema(type);
    if (!target || !schema || !target->component(type)) return false;
    return std::find(schema->operations.begin(), schema->operations.end(), op) !=
           schema->operations.end();
}

// {"on": path, "paint": "#rrggbb" or "defaultcolor"}: the car wash's colour for the bus.
void check_paint(const Scope& s, const std::string& at, const Json& call) {
    // The key must exist: reading a missing key of a const Json with `[]` is undefined.
    // `check_call` tests `contains("paint")` before it comes here.
    const Json& colour = call["paint"];
    // The length test comes first so that `[0]` is not read from an empty string, and the digit
    // search starts at 1 to skip the '#'. "#ff8800" (7 characters) and "#ff8800cc" (9) pass;
    // "#ff88001" (8) does not.
    const bool hex =
        colour.is_string() && colour.get<std::string>().size() >= 7 &&
        colour.get<std::string>()[0] == '#' &&
        colour.get<std::string>().find_first_not_of("0123456789abcdefABCDEF", 1) ==
            std::string::npos &&
        (colour.get<std::string>().size() == 7 || colour.get<std::string>().size() == 9);
    if (!hex && colour != "defaultcolor")
        s.fault(at, "paint wants \"#rrggbb\", \"#rrggbbaa\" or \"defaultcolor\": " + colour.dump());
    // `external` is filled in but not consulted: an object of the running scene gives a null
    // target and is reported, because its CarWash cannot be seen here.
    bool external = false;
    const Node* target = call.contains("on") && call["on"].is_string()
                             ? s.resolve(call["on"].get<std::string>(), external)
                             : nullptr;
    if (!target || !target->component("CarWash"))
        s.fault(at, "paint wants \"on\" a CarWash: " + call.value("on", Json()).dump());
}

// Accepts three forms and lets the first one recognised decide: "activate" or "deactivate" with a
// path, then "paint", then "on" with "call". Used for the entries of Calls fields and for the
// events of animation clips.
void check_call(const Scope& s, const std::string& at, const Json& call) {
    if (!call.is_object()) {
        s.fault(at, "a call wants {\"on\": path, \"call\": \"Type.operation\"}");
        return;
    }
    // Switching an object needs no component, so an object that exists in the running scene alone
    // is good enough here.
    for (const char* k : {"activate", "deactivate"}) {
        if (!call.contains(k)) continue;
        bool external = false;
        if (!call[k].is_string() || (!s.resolve(call[k].get<std::string>(), external) && !external))
            s.fault(at, std::string(k) + " names no object: " + call[k].dump());
        return;
    }
    if (call.contains("paint")) {
        check_paint(s, at, call);
        return;
    }
    // Both values are proved to be strings here, since `get<std::string>` further down would throw
    // on anything else.
    if (!call.contains("on") || !call["on"].is_string() || !call.contains("call") ||
        !call["call"].is_string()) {
        s.fault(at, "a call wants {\"on\": path, \"call\": \"Type.operation\"}");
        return;
    }
    const std::string on = call["on"].get<std::string>(), what = call["call"].get<std::string>();
    // The first dot separates type from operation: "CarWash.finish" becomes "CarWash" and
    // "finish". Without a dot there is no type to look up, so the check ends with a report.
    std::size_t dot = what.find('.');
    if (dot == std::string::npos) {
        s.fault(at, "call " + what + " wants the form Type.operation");
        return;
    }
    bool external = false;
    // A scene object passes this test and is judged by `callable`, which accepts it for
    // GameManager alone. Its report is then about the operation, not about a missing object.
    const Node* target = s.resolve(on, external);
    if (!target && !external) {
        s.fault(at, "call " + what + " names no object: " + on);
        return;
    }
    if (!callable(target, external, on, what.substr(0, dot), what.substr(dot + 1)))
        s.fault(at, "call " + what + " is not an operation of " + on);
}

// What a reference field of each kind wants of the object it names.
void check_reference(const Scope& s, const std::string& at, const std::string& comp,
                     const FieldSchema& f, const std::string& path) {
    // Template and Manager fields are settled before `resolve`: a template is looked up by name
    // rather than by path, and a manager field has just one legal value.
    const std::string field = comp + "." + f.name;
    if (f.kind == FieldKind::Template) {
        if (!s.has_template(path)) s.fault(at, field + " names no template " + path);
        return;
    }
    if (f.kind == FieldKind::Manager) {
        if (path != "/GameManager") s.fault(at, field + " must name /GameManager");
        return;
    }
    bool external = false;
    const Node* n = s.resolve(path, external);
    // An empty path ends up here too, since `resolve` gives null for it: a reference field that is
    // written as "" is reported, while one that is left out is not looked at.
    if (!n && !external) {
        s.fault(at, field + " names no object: " + path);
        return;
    }
    if (external) return;  // the running scene's own objects are checked when it is built
    // May dereference `n` freely: the two returns above have dealt with both ways it can be null.
    auto needs = [&](const char* component) {
        if (!n->component(component))
            s.fault(at, field + " wants an object with a " + component + ": " + path);
    };
    switch (f.kind) {
        case FieldKind::Animator:
            needs("Animator");
            break;
        case FieldKind::Camera:
            needs("Camera");
            break;
        case FieldKind::UiText:
            needs("Text");
            break;
        case FieldKind::Audio:
            needs("AudioSource");
            break;
        case FieldKind::Images:
            needs("Image");
            break;
        case FieldKind::Renderer:
            // What is drawn is the node's shape, not an entry in its component list, so `needs`
            // cannot be used for this kind.
            if (!n->shape) s.fault(at, field + " wants an object with a shape: " + path);
            break;
        // Object and Objects fields ask for nothing more than that the object exists, which is
        // settled by now.
        default:
            break;
    }
}

void check_references(const Scope& s) {
    // Goes by what the file wrote, not by what the schema offers, so a field left out is not
    // reported here. Where a field must be present, the rule is in `check_tags`,
    // `check_passengers` or `check_pick_stops`.
    walk(s.root, s.root.name, [&](const Node& n, const std::string& at) {
        for (const auto& c : n.components) {
            const ComponentSchema* schema = component_schema(c.type);
            // Without a schema for the type, or for the field below, there is no kind to tell what
            // the value should name, so it is passed over.
            if (!schema) continue;
            for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
                const FieldSchema* f = field_schema(*schema, it.key());
                if (!f) continue;
                switch (f->kind) {
                    case FieldKind::Object:
                    case FieldKind::Template:
                    case FieldKind::Animator:
                    case FieldKind::Renderer:
                    case FieldKind::Camera:
                    case FieldKind::UiText:
                    case FieldKind::Audio:
                    case FieldKind::Manager:
                        // A value of the wrong kind is skipped, both here and in the lists below,
                        // so that `get` cannot throw.
                        if (it->is_string())
                            check_reference(s, at, c.type, *f, it->get<std::string>());
                        break;
                    case FieldKind::Objects:
                    case FieldKind::Images:
                        if (it->is_array())
                            for (const auto& e : *it)
                                if (e.is_string())
                                    check_reference(s, at, c.type, *f, e.get<std::string>());
                        break;
                    case FieldKind::Calls:
                        if (it->is_array())
                            for (const auto& call : *it) check_call(s, at, call);
                        break;
                    // Calls sit one level deeper in clips, in the "events" list of an entry; each
                    // event is held to the same forms as a button's call.
                    case FieldKind::Clips:
                        if (it->is_array())
                            for (const auto& clip : *it)
                                if (clip.contains("events") && clip["events"].is_array())
                                    for (const auto& e : clip["events"]) check_call(s, at, e);
                        break;
                    default:
                        break;
                }
            }
        }
    });
}

// A component and one of its reference fields that the rule of a tag uses without asking.
struct Need {
    // The name must match the component type as the files write it, since `Node::component` looks
    // it up by this string.
    std::string component;
    std::string field;  // empty: the component alone
};

// What each tag of the bus's rules needs of its trigger object to run without a missing
// reference: a first child (the stop view, the ride's carrier, a camera pose) and components.
struct TagNeeds {
    // Member order matters: the rows of the table below are brace lists that fill `first_child`
    // first and then `needs`.
    bool first_child = false;
    std::vector<Need> needs;
};

// A row reads as tag, first child wanted, then component and field pairs. "Fire" wants a first
// child and a nextCheckpoint whose nextWaypoint is set; "coin" wants an AirBalloonMove and no
// particular field. The table is built once, on the first call.
const std::map<std::string, TagNeeds>& tag_needs() {
    static const std::map<std::string, TagNeeds> table = {
        {"kinematic", {true, {}}},
        {"Checkpoints", {false, {{"nextCheckpoint", ""}}}},
        {"coin", {false, {{"AirBalloonMove", ""}}}},
        {"ParkingSpot", {true, {}}},
        {"ParkBus", {true, {}}},
        {"ParkingSpotOnly", {true, {{"nextCheckpoint", "nextWaypoint"}}}},
        {"Fire", {true, {{"nextCheckpoint", "nextWaypoint"}}}},
        {"dropPoint", {true, {}}},
        {"pickpoint", {true, {}}},
        {"DinoPark", {true, {}}},
        {"Hurdle", {true, {{"nextCheckpoint", "nextWaypoint"}}}},
        {"fireon", {false, {{"ExtraEffect", ""}}}},
        {"earthquake", {false, {{"ExtraEffect", ""}}}},
        {"brokeBus", {false, {{"nextPickPoint", "nextPoint"}}}},
        {"FinishParking", {true, {}}},
    };
    return table;
}

void check_tags(const Scope& s) {
    walk(s.root, s.root.name, [&](const Node& n, const std::string& at) {
        if (n.tag.empty()) return;
        // The collider tests are independent of the table, so they also cover tags that have no
        // row in it. They are two separate tests: a tag that belongs to both groups needs both a
        // trigger and a solid collider.
        if (is_trigger_tag(n.tag) && !n.has_trigger())
            s.fault(at, "tag " + n.tag + " wants a trigger volume");
        if (is_collision_tag(n.tag) && !n.has_solid())
            s.fault(at, "tag " + n.tag + " wants a solid collider");
        auto it = tag_needs().find(n.tag);
        if (it == tag_needs().end()) return;
        if (it->second.first_child && n.children.empty())
            s.fault(at, n.tag + " wants a first child: the camera pose of its stop view");
        for (const Need& need : it->second.needs) {
            // Looks for the component first, so a missing one gives a single report and not a
            // second one about its field. For the field, being present is enough here; whether its
            // path leads to an object is left to `check_references`.
            const ComponentData* c = n.component(need.component);
            if (!c)
                s.fault(at, n.tag + " wants its " + need.component);
            else if (!need.field.empty() && !c->fields.contains(need.field))
                s.fault(at, n.tag + " wants " + need.component + "." + need.field + " set");
        }
    });
}

// Passengers walk paths: one per bus with at least 4 points to board, exactly 4 to get off.
void check_passengers(const Scope& s) {
    walk(s.root, s.root.name, [&](const Node& n, const std::string& at) {
        if (const ComponentData* p = n.component("passengerMove")) {
            // The default makes a missing field an empty list, which is then reported as "found
            // 0". `value` returns a copy, and binding it to a const reference keeps that copy
            // alive for the block.
            const Json& paths = p->fields.value("waypointContainer", Json::array());
            if (!paths.is_array() || paths.size() != static_cast<std::size_t>(kFleetSize)) {
                s.fault(at, "passengerMove wants one boarding path per bus (" +
                                std::to_string(kFleetSize) + "), found " +
                                std::to_string(paths.is_array() ? paths.size() : 0));
            } else {
                // The position in the list is the bus number, which is why the count is settled
                // before the entries are looked at.
                for (std::size_t bus = 0; bus < paths.size(); ++bus) {
                    bool external = false;
                    const Node* path = paths[bus].is_string()
                                           ? s.resolve(paths[bus].get<std::string>(), external)
                                           : nullptr;
                    // The points are the path object's direct children: three are reported, four
                    // or more pass. An entry that leads to no node is passed over, as it has no
                    // points to count.
                    if (path && path->children.size() < 4)
                        s.fault(at, "the boarding path for bus " + std::to_string(bus) + " has " +
                                        std::to_string(path->children.size()) +
                                        " points; it wants at least 4");
                }
            }
            if (n.tag != "pickChild") s.fault(at, "a boarding passenger wants the tag pickChild");
        }
        if (const ComponentData* d = n.component("DropPassenger")) {
            bool external = false;
            // A missing field gives a null value, which is not a string, so no path is looked up
            // and nothing is reported here.
            const Json& path = d->fields.value("waypointContainer", Json());
            const Node* p =
                path.is_string() ? s.resolve(path.get<std::string>(), external) : nullptr;
            // Unlike the boarding path this is an exact count: a drop path with five points is
            // reported as well.
            if (p && p->children.size() != 4)
                s.fault(at, "the drop path has " + std::to_string(p->children.size()) +
                                " points; it wants exactly 4");
        }
    });
}

// Pick stops: the children who wait there, one of them closing the door, and none of them
// walking while another stop boards.
void check_pick_stops(const Scope& s) {
    // Counted over the whole tree and judged after the walk, since the rule is about the stops
    // together and not about one of them.
    int active_stops = 0;
    walk(s.root, s.root.name, [&](const Node& n, const std::string& at) {
        if (n.tag != "pickpoint") return;
        // Counted before the early returns below, so a stop with an incomplete setup still counts
        // as active. This is the object's own flag; whether a parent is inactive is not
        // considered.
        if (n.active) ++active_stops;
        const ComponentData* pick = n.component("nextPickPoint");
        if (!pick || !pick->fields.contains("stundents")) {
            s.fault(at, "a pick stop wants nextPickPoint.stundents: the children who wait there");
            return;
        }
        bool external = false;
        // A value that is not a string, or a path that leads to no node, ends the check of this
        // stop here, as there is no group to count.
        const Node* group = s.resolve(text(pick->fields, "stundents"), external);
        if (!group) return;
        if (group->active)
            s.fault(at, "the waiting children must start inactive (the stop shows them)");
        // Looks at the group's direct children alone, so a passenger nested deeper is not counted
        // as waiting.
        int walkers = 0, last = 0;
        for (const auto& c : group->children)
            if (const ComponentData* p = c.component("passengerMove")) {
                ++walkers;
                if (flag(p->fields, "lastone")) ++last;
            }
        if (walkers == 0) s.fault(at, "no child waits at this stop");
        // Asks for walkers first, so an empty group gets the one report above and not a second one
        // about its missing last child.
        if (walkers > 0 && last == 0)
            s.fault(at, "no waiting child is marked lastone, so the door would never close");
    });
    if (active_stops > 1)
        s.fault(s.root.name,
                "only the first pick stop may start active; later ones are shown "
                "by the route, or their children would walk at the first stop");
}

// World-space corners of an object's trigger volumes, for overlap tests (axis-aligned).
struct Box {
    // The smallest and largest coordinates along each world axis, with `lo` no greater than `hi`
    // on any of them.
    Vec3 lo, hi;
};

// `pos` and `rot` are the parent's world pose. An unrotated parent at (10, 0, 0) with a child at
// (2, 0, 0) puts the child at (12, 0, 0). Boxes are appended to `out`, so several calls can gather
// different tags into one list.
void trigger_boxes(const Node& n, Vec3 pos, Quat rot, const std::string& tag,
                   std::vector<Box>& out) {
    Vec3 p = pos + rot * n.position;
    Quat r = rot * Quat::euler(n.euler);
    if (n.tag == tag)
        for (const auto& c : n.colliders) {
            if (!c.trigger) continue;
            // Any kind other than "box" is taken as a cube around its centre: radius 2 gives a
            // cube 4 wide.
            Vec3 half = c.kind == "box" ? c.size * 0.5f : Vec3{c.radius, c.radius, c.radius};
            Vec3 centre = p + r * c.center;
            // Starts as a single point at the centre, which lies inside the volume. Starting from
            // zeros would stretch the box to the world's origin.
            Box b{centre, centre};
            // The three low bits of `i` pick the signs of x, y and z, so 0 to 7 covers the eight
            // corners; 5 is binary 101 and gives +x, -y, +z. The corners are rotated before they
            // are measured, so a turned volume gets a larger box: half sizes of 1 turned 45
            // degrees about y reach about 1.41 along x and z.
            for (int i = 0; i < 8; ++i) {
                Vec3 corner =
                    centre + r * Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                      (i & 4) ? half.z : -half.z};
                b.lo = {std::min(b.lo.x, corner.x), std::min(b.lo.y, corner.y),
                        std::min(b.lo.z, corner.z)};
                b.hi = {std::max(b.hi.x, corner.x), std::max(b.hi.y, corner.y),
                        std::max(b.hi.z, corner.z)};
            }
            out.push_back(b);
        }
    // Runs whether or not this object has the tag, so tagged objects are found at any depth.
    for (const auto& c : n.children) trigger_boxes(c, p, r, tag, out);
}

// Two boxes meet when their ranges meet on all three axes. Touching counts: x from 0 to 2 meets x
// from 2 to 5. Because the boxes enclose turned volumes, they can overlap where the volumes
// themselves do not.
bool overlap(const Box& a, const Box& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y &&
           a.lo.z <= b.hi.z && b.lo.z <= a.hi.z;
}

// Counts the root as well as everything below it, and inactive objects along with active ones; the
// comparison adds 1 or 0.
int count_tag(const Node& root, const std::string& tag) {
    int n = 0;
    walk(root, root.name, [&](const Node& x, const std::string&) { n += x.tag == tag; });
    return n;
}

// A stop that freezes the bus for good must lead to an outcome; a level must have an end.
void check_outcomes(const Scope& s, const LevelData& l, const RecordData* career0) {
    // Career mode uses the level's own record; parking and free mode both fall back on `career0`,
    // which may be null.
    const bool career = l.mode == Mode::Career;
    // Which record the drop-off reads: parking mode reads career record 0.
    const RecordData* drop_record = career ? &l.record : career0;
    const int drop_level = career ? l.index : 0;
    // True when reaching a drop-off finishes the level. Career index 8 gives false whatever its
    // record says; outside career mode `drop_level` is 0, so the record alone decides.
    const bool drop_ends = drop_record && !drop_record->dropOnly && drop_level != 8;
    // Comes before the free-mode return below, so free mode is held to this rule too.
    for (const char* tag : {"ParkingSpot", "DinoPark"})
        if (count_tag(l.root, tag) > 0 && !drop_ends)
            s.fault(l.root.name, std::string(tag) +
                                     " freezes the bus for good, but this level's drop-off "
                                     "ends nothing: the bus would stay frozen");
    // Only a stop's stay rule releases what ParkBus holds.
    std::vector<Box> park, drop;
    // The root is given an empty parent pose, so its own position and rotation are included. Drop
    // and pick stops go into one list because either can release the bus.
    trigger_boxes(l.root, {}, {}, "ParkBus", park);
    trigger_boxes(l.root, {}, {}, "dropPoint", drop);
    trigger_boxes(l.root, {}, {}, "pickpoint", drop);
    // One overlapping stop is enough. With no stops at all `none_of` is true, so a ParkBus volume
    // is then reported.
    for (const Box& p : park)
        if (std::none_of(drop.begin(), drop.end(), [&](const Box& d) { return overlap(p, d); }))
            s.fault(
                l.root.name,
                "a ParkBus volume lies on no pick or drop stop, so nothing would release the bus");
    if (l.mode == Mode::Free) return;
    // These three tags count as an end whatever the record says. The next three are added only if
    // the drop-off ends the level: a career level 8 with a dropPoint and nothing else counts 0
    // ends and is reported.
    int ends = count_tag(l.root, "ParkingSpotOnly") + count_tag(l.root, "Fire") +
               count_tag(l.root, "FinishParking");
    if (drop_ends)
        ends += count_tag(l.root, "dropPoint") + count_tag(l.root, "ParkingSpot") +
                count_tag(l.root, "DinoPark");
    walk(l.root, l.root.name, [&](const Node& n, const std::string&) {
        ends += n.component("ShopKeeper") != nullptr;
        if (n.component("CarWash") || n.component("Principal")) ++ends;  // finish checked below
    });
    if (ends == 0) s.fault(l.root.name, "nothing in this level ends it");
}

// Errands whose end the scene calls: some animation event or button must call it.
void check_errand_ends(const Scope& s, bool free_mode) {
    // Filled by a complete first walk and used in a second one, since the button or clip that
    // calls an errand may come later in the tree than the errand itself.
    std::set<std::string> called;
    walk(s.root, s.root.name, [&](const Node& n, const std::string&) {
        // Keeps the full "Type.operation" text, the same form `want` builds below. Entries of
        // other shapes, such as "activate", are ignored. The "on" path is not compared, so a call
        // on any object counts.
        auto note = [&](const Json& call) {
            if (call.is_object() && call.contains("call") && call["call"].is_string())
                called.insert(call["call"].get<std::string>());
        };
        for (const auto& c : n.components) {
            if (c.type == "Button" && c.fields.contains("calls"))
                for (const auto& call : c.fields["calls"]) note(call);
            if (c.type == "Animator" && c.fields.contains("clips"))
                for (const auto& clip : c.fields["clips"])
                    if (clip.contains("events"))
                        for (const auto& e : clip["events"]) note(e);
        }
    });
    walk(s.root, s.root.name, [&](const Node& n, const std::string& at) {
        // Asks nothing of an object without the component. With `free_mode` set, which the worlds
        // use too, "finish" is skipped, but CarWash.EnableButton and Principal.takecash must still
        // be called.
        auto want = [&](const char* comp, std::vector<const char*> ops) {
            if (!n.component(comp)) return;
            for (const char* op : ops) {
                // Free mode's errands are open: they need not end the drive.
                if (free_mode && std::string(op) == "finish") continue;
                if (!called.count(std::string(comp) + "." + op))
                    s.fault(at, std::string(comp) + "." + op +
                                    " is called by no animation event or button");
            }
        };
        want("CarWash", {"EnableButton", "finish"});
        want("ShopKeeper", {"EnableButton"});
        want("Principal", {"takecash", "finish"});
    });
}

void check_record(const Scope& s, const LevelData& l) {
    // An empty path is a fault for required fields alone. A path that is written must lead to a
    // node from the files: an object known from the running scene is refused here, unlike in
    // `check_reference`.
    auto object = [&](const std::string& field, const std::string& path, bool required) {
        if (path.empty()) {
            if (required) s.fault("record", field + " is missing");
            return;
        }
        bool external = false;
        if (!s.resolve(path, external) || external)
            s.fault("record", field + " names no object of the level: " + path);
    };
    const RecordData& r = l.record;
    object("BusSpawnPosition", r.BusSpawnPosition, true);
    // Parking levels must name this camera; in a career level it may be left empty, but if written
    // it must still resolve.
    object("SecCameraPosition", r.SecCameraPosition, l.mode == Mode::Parking);
    object("FinishCameraPosition", r.FinishCameraPosition, false);
    object("CharacterPos", r.CharacterPos, false);
    if (r.Driver && r.CharacterPos.empty())
        s.fault("record", "a mission on foot wants CharacterPos, where the driver starts");
    if (l.root.active) s.fault(l.root.name, "a level's root must start inactive");
}

void check_objectives(const Scope& s, const LevelData& l, const std::set<std::string>& ops) {
    // The list may be empty in free mode, though any objectives it does have are checked below
    // like the others.
    if (l.mode != Mode::Free && l.objectives.empty())
        s.fault("objectives", "the level lists no objectives for the autopilot");
    for (std::size_t i = 0; i < l.objectives.size(); ++i) {
        const Objective& o = l.objectives[i];
        // Reports count from 1, so the first entry of the list is "objective 1".
        const std::string at = "objective " + std::to_string(i + 1);
        if (o.kind == Objective::Kind::Drive || o.kind == Objective::Kind::Walk) {
            bool external = false;
            // A target of Drive or Walk may belong to the running scene, which is why `external`
            // is accepted.
            if (!s.resolve(o.target, external) && !external)
                s.fault(at, "names no object: " + o.target);
        } else if (o.kind == Objective::Kind::Press && !ops.count(o.target)) {
            // `ops` holds bare operation names, so a Press target is written "Next" and not
            // "GameManager.Next".
            s.fault(at, "no button of the level or of the scene calls " + o.target);
        }
    }
}

// Operations that some button calls: the level's own buttons and the scene's panels.
std::set<std::string> pressable(const Node& root) {
    // Starts with a copy of the scene's panel buttons, so a level need not have buttons of its own
    // for a Press objective to be met.
    std::set<std::string> ops(scene_button_operations().begin(), scene_button_operations().end());
    walk(root, root.name, [&](const Node& n, const std::string&) {
        if (const ComponentData* b = n.component("Button"))
            for (const auto& call : b->fields.value("calls", Json::array()))
                if (call.is_object() && call.contains("call") && call["call"].is_string()) {
                    // Drops the type: "GameManager.Next" becomes "Next". Without a dot `find`
                    // gives npos, and npos + 1 wraps to 0, so the whole text is kept.
                    std::string what = call["call"].get<std::string>();
                    ops.insert(what.substr(what.find('.') + 1));
                }
    });
    return ops;
}

// A junction's lights: timings that make a cycle, stop lines and a road of some size, and heads
// with the three lamps the lights repaint.
void check_signals(const Scope& s) {
    walk(s.root, s.root.name, [&](const Node& n, const std::string& at) {
        const ComponentData* c = n.component("TrafficSignal");
        if (!c) return;
        // Reads one number and reports it when out of range. A missing key or a value that is not
        // a number gives 0 without a report; a bad number is reported and still returned.
        auto seconds = [&](const char* key, bool above_zero) {
            auto it = c->fields.find(key);
            if (it == c->fields.end() || !it->is_number()) return 0.0;
            const double v = it->get<double>();
            if (above_zero ? !(v > 0) : !(v >= 0))
                s.fault(at, std::string("TrafficSignal.") + key + " wants a number " +
                                (above_zero ? "above 0" : "of 0 or more"));
            return v;
        };
        // A time that is left out counts as 1 in the sum. Green 0 and amber 0 with no all_red add
        // up to 1 and pass; all three written as 0 are reported, as the lights would have no cycle
        // to run through.
        double cycle = 0;
        for (const char* key : {"green", "amber", "all_red"})
            cycle += c->fields.contains(key) ? seconds(key, false) : 1;
        if (!(cycle > 0)) s.fault(at, "TrafficSignal: green, amber and all_red add up to no cycle");
        seconds("offset", false);
        // These are sizes rather than times, but the same helper serves. Zero is refused here,
        // while the times above may be 0.
        for (const char* key : {"stop_back", "half_road"})
            if (c->fields.contains(key)) seconds(key, true);
        auto heads = c->fields.find("heads");
        // A signal without heads is accepted; its timings have been checked by now.
        if (heads == c->fields.end() || !heads->is_array()) return;
        for (const auto& p : *heads) {
            bool external = false;
            const Node* head = p.is_string() ? s.resolve(p.get<std::string>(), external) : nullptr;
            if (!head) continue;  // a reference that names nothing is reported with the others
            for (const char* lamp : {"Red", "Amber", "Green"}) {
                // The lamp must be a direct child of the head with exactly this name.
                const auto it = std::find_if(head->children.begin(), head->children.end(),
                                             [&](const Node& child) { return child.name == lamp; });
                // The end test must come first, as `it` points at no child when the lamp is
                // missing. `p` is known to be a string here, since `head` would be null otherwise.
                if (it == head->children.end() || !it->shape)
                    s.fault(at, "TrafficSignal head " + p.get<std::string>() + " wants a lamp " +
                                    lamp + " with a shape");
            }
        }
    });
}

// The checks that make sense for any tree: a level, a world or a template. Rules about stops,
// outcomes and records need a whole level and are added by `check_level`.
void check_tree(const Scope& s) {
    check_references(s);
    check_tags(s);
    check_passengers(s);
    check_signals(s);
}

// Expects the career list to be sorted already, because the front entry is taken as career record
// 0 for the drop-off rule.
void check_level(const Catalogue& c, const LevelData& l, Faults& faults) {
    Scope s{c, level_label(l.mode, l.index), l.root, l.templates, faults};
    check_tree(s);
    // A template is a tree of its own, so relative paths inside it start at its own root, while it
    // can still name the level's other templates.
    for (const auto& t : l.templates) {
        Scope ts{c, level_label(l.mode, l.index) + ": template " + t.first, t.second, l.templates,
                 faults};
        check_tree(ts);
    }
    check_pick_stops(s);
    check_errand_ends(s, l.mode == Mode::Free);
    // Free mode is held to its list of spawn points further down instead of to the record's
    // fields.
    if (l.mode != Mode::Free) check_record(s, l);
    const RecordData* career0 = c.career.empty() ? nullptr : &c.career.front().record;
    check_outcomes(s, l, career0);
    check_objectives(s, l, pressable(l.root));
    if (l.mode == Mode::Free) {
        if (l.differentpos.size() != static_cast<std::size_t>(kFreeSpawns))
            s.fault("differentpos", "free mode wants " + std::to_string(kFreeSpawns) +
                                        " spawn points, found " +
                                        std::to_string(l.differentpos.size()));
        for (const auto& p : l.differentpos) {
            bool external = false;
            // `external` is not looked at, so a spawn point that exists in the running scene alone
            // is reported as well.
            if (!s.resolve(p, external)) s.fault("differentpos", "names no object: " + p);
        }
    }
}

// The files must give each level of a mode exactly once, in range.
void check_indices(Catalogue& c, std::vector<LevelData>& levels, Mode mode, int count) {
    // Files may come in any order; levels are moved into the slot of their index. Career files
    // giving 0, 2, 2 and 25 fill slots 0 and 2, report the second 2 and the 25, and then report 1
    // and 3 to 19 as missing.
    std::vector<LevelData> sorted(static_cast<std::size_t>(count));
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    for (auto& l : levels) {
        // Tested before the index is converted to an unsigned one and used on `seen` and `sorted`.
        // The report goes under the file's name.
        if (l.index < 0 || l.index >= count) {
            c.faults.add(l.file, "",
                         level_label(mode, l.index) + " is out of range: there are " +
                             std::to_string(count) + " levels, 0 to " + std::to_string(count - 1));
            continue;
        }
        auto i = static_cast<std::size_t>(l.index);
        // The first file to give an index keeps it; a later one is reported and dropped.
        if (seen[i]) {
            c.faults.add(l.file, "", level_label(mode, l.index) + " is given twice");
            continue;
        }
        seen[i] = true;
        sorted[i] = std::move(l);
    }
    for (int i = 0; i < count; ++i)
        if (!seen[static_cast<std::size_t>(i)]) {
            c.faults.add(level_label(mode, i), "", "no file gives this level");
            // The gap keeps its slot with mode and index filled in and the rest at defaults.
            // `check_catalogue` passes over levels whose root has no name, so a gap is not
            // reported a second time for lacking everything.
            sorted[static_cast<std::size_t>(i)].mode = mode;
            sorted[static_cast<std::size_t>(i)].index = i;
        }
    // From here on the list has exactly `count` entries, and entry i has index i.
    levels = std::move(sorted);
}

}  // namespace

// Built once, on the first call, as a copy of the scene's bound operations with three more added;
// `callable` accepts a GameManager call only if its operation is in this list.
const std::vector<std::string>& game_manager_operations() {
    static const std::vector<std::string> ops = [] {
        std::vector<std::string> o = scene_bound_operations();
        for (const char* extra : {"setstering", "setbuttons", "ShowNotificationPanel"})
            o.push_back(extra);
        return o;
    }();
    return ops;
}

const std::vector<std::string>& scene_panel_bindings() {
    // Scene 2's own panels (content/gameplay/panels.cpp): the intro's start button, the reward
    // offer, the arrow and dashboard buttons.
    static const std::vector<std::string> ops = {"StartGame",   "unlockvehicle", "enablebus",
                                                 "Levelarrows", "dashboardOn",   "time_Scale_one"};
    return ops;
}

// Bare names without a type, matching what `pressable` cuts out of a level's own calls; an entry
// written with a type would match no Press objective of that bare form.
const std::vector<std::string>& scene_button_operations() {
    // The door panels, the result and pause panels and the reward panel of the scene.
    static const std::vector<std::string> ops = {
        "OpenDoorPanel", "dropOpenDoor", "StartGame", "Next",         "Restart",       "Home",
        "PausePress",    "ResumePress",  "PauseHome", "PauseRestart", "unlockvehicle", "enablebus"};
    return ops;
}

// Order matters: `check_indices` must run before any level is checked, since it sorts the lists so
// that the first career entry is level 0, which the parking and free checks read.
void check_catalogue(Catalogue& c) {
    if (c.city.name.empty()) c.faults.add("city", "", "the city's file is missing");
    if (c.parking.name.empty())
        c.faults.add("parking ground", "", "the parking ground's file is missing");
    if (c.traffic.name.empty())
        c.faults.add("traffic", "", "the traffic network's file is missing");
    check_indices(c, c.career, Mode::Career, kCareerLevels);
    check_indices(c, c.parking_levels, Mode::Parking, kParkingLevels);
    for (WorldData* w : {&c.city, &c.parking, &c.traffic}) {
        // Reported as missing above; an empty tree has nothing to check.
        if (w->name.empty()) continue;
        Scope s{c, w->name, w->root, w->templates, c.faults};
        check_tree(s);
        // A world is not a level and need not end, so its errands are held to free mode's rule,
        // without "finish".
        check_errand_ends(s, true);
    }
    for (const auto& t : c.templates) {
        // The shared list is also passed as the scope's own, since these templates belong to no
        // level.
        Scope ts{c, "template " + t.first, t.second, c.templates, c.faults};
        check_tree(ts);
    }
    for (const auto& l : c.career)
        if (!l.root.name.empty()) check_level(c, l, c.faults);
    for (const auto& l : c.parking_levels)
        if (!l.root.name.empty()) check_level(c, l, c.faults);
    if (c.free.root.name.empty())
        c.faults.add("free mode", "", "the free-mode file is missing");
    else
        check_level(c, c.free, c.faults);
    // Either flag would carry over to parking levels. With dropOnly set, for example,
    // `check_outcomes` would find that no parking drop-off ends its level.
    if (!c.career.empty() && (c.career[0].record.Driver || c.career[0].record.dropOnly))
        c.faults.add("career level 0", "record",
                     "Driver and dropOnly must be clear: parking missions read this record");
}

// The path chooses the parser, and what the file contains chooses its place in the catalogue.
// Faults from parsing and from the cross-checks gather in the returned catalogue's `faults`, so
// the caller should look there before using it.
Catalogue read_catalogue(const std::vector<std::pair<std::string, std::string>>& files) {
    Catalogue c;
    for (const auto& [name, text] : files) {
        // Must be tested before the "world/" prefix, which this name also has; otherwise the
        // templates would be parsed as a world.
        if (name == "world/templates.json") {
            auto t = parse_templates(text, name, c.faults);
            c.templates.insert(c.templates.end(), t.begin(), t.end());
        } else if (name.rfind("world/", 0) == 0) {
            // The world is recognised by the name inside the file, not by its path. If two files
            // give the same world, the later one replaces the earlier.
            WorldData w = parse_world(text, name, c.faults);
            if (w.name == "CityEnvironment")
                c.city = std::move(w);
            else if (w.name == "ParkingEnvironment")
                c.parking = std::move(w);
            else if (w.name == "WaypointsForRam")
                c.traffic = std::move(w);
            else
                c.faults.add(name, "", "unknown world " + w.name);
        } else {
            // Anything outside "world/" is taken as a level. Career and parking levels collect in
            // reading order and are sorted later; free mode has a single place, which a later file
            // overwrites.
            LevelData l = parse_level(text, name, c.faults);
            if (l.mode == Mode::Career)
                c.career.push_back(std::move(l));
            else if (l.mode == Mode::Parking)
                c.parking_levels.push_back(std::move(l));
            else
                c.free = std::move(l);
        }
    }
    // Must wait until the last file is read, because a level may name objects of a world or a
    // shared template from a file that comes after it.
    check_catalogue(c);
    return c;
}

}  // namespace content::levels
