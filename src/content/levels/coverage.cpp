/*
 * Checks the whole set of levels for content that nothing uses. One pass walks the object trees of
 * the worlds, the shared templates and the levels, adding tags, component names and called
 * operations to sets. The records of career levels feed further sets for weather, time of day and
 * flags. The second half compares those sets with the expected lists and returns a line for each
 * gap, so every scan has to finish before the first comparison.
 */
#include <functional>
#include <set>

#include "content/levels/checks.h"
#include "content/levels/schema.h"

namespace content::levels {

namespace {

void each_node(const Node& n, const std::function<void(const Node&)>& visit) {
    visit(n);
    for (const auto& c : n.children) each_node(c, visit);
}

// Entries without a "call" string, such as {"activate": ...}, add nothing. A button with no calls
// arrives here as a null value and is dropped by the array test.
void note_calls(const Json& calls, std::set<std::string>& out) {
    if (!calls.is_array()) return;
    for (const auto& call : calls)
        if (call.is_object() && call.contains("call") && call["call"].is_string())
            out.insert(call["call"].get<std::string>());
}

}  // namespace

std::vector<std::string> coverage_faults(const Catalogue& c) {
    std::set<std::string> tags, components, calls;
    auto scan = [&](const Node& root) {
        each_node(root, [&](const Node& n) {
            if (!n.tag.empty()) tags.insert(n.tag);
            for (const auto& comp : n.components) {
                components.insert(comp.type);
                if (comp.type == "Button") note_calls(comp.fields.value("calls", Json()), calls);
                if (comp.type == "Animator" && comp.fields.contains("clips"))
                    for (const auto& clip : comp.fields["clips"])
                        if (clip.is_object() && clip.contains("events"))
                            note_calls(clip["events"], calls);
            }
        });
    };
    scan(c.city.root);
    scan(c.parking.root);
    scan(c.traffic.root);
    for (const auto& t : c.templates) scan(t.second);
    std::set<int> weathers, times;
    std::set<std::string> flags;
    auto level = [&](const LevelData& l) {
        scan(l.root);
        for (const auto& t : l.templates) scan(t.second);
        // The tree and templates are scanned before this return, so a level of another mode still
        // counts towards tags, components and calls, but its record does not count.
        if (l.mode != Mode::Career) return;
        weathers.insert(l.record.weather);
        times.insert(l.record.timenow);
        if (l.record.opendoorPanle) flags.insert("opendoorPanle");
        if (l.record.Driver) flags.insert("Driver");
        if (l.record.dropOnly) flags.insert("dropOnly");
        if (l.record.destination) flags.insert("destination");
    };
    for (const auto& l : c.career) level(l);
    for (const auto& l : c.parking_levels) level(l);
    level(c.free);

    std::vector<std::string> out;
    for (const auto& t : trigger_tags())
        if (!tags.count(t)) out.push_back("coverage: no level uses the trigger tag " + t);
    for (const auto& t : collision_tags())
        if (!tags.count(t)) out.push_back("coverage: no level uses the collision tag " + t);
    for (const auto& s : component_schemas())
        // Those on the buses come with the scene's buses, not with a level. carsCollider is for a
        // vehicle the player drives other than a bus, which the game has none of.
        if (s.game && !components.count(s.name) && s.name != "DropPassenger" &&
            s.name != "carsCollider")
            out.push_back("coverage: no level uses the component " + s.name);
    for (const char* f : {"opendoorPanle", "Driver", "dropOnly", "destination"})
        if (!flags.count(f)) out.push_back(std::string("coverage: no career record sets ") + f);
    const char* weather_names[] = {"rainy", "simple"};
    // The stored number is the index into the names: 0 is "rainy", 1 is "simple". A record with
    // weather 2 would satisfy neither test.
    for (int w = 0; w < 2; ++w)
        if (!weathers.count(w))
            out.push_back(std::string("coverage: no career record has weather ") +
                          weather_names[w]);
    const char* time_names[] = {"Evening", "Morning", "night"};
    for (int t = 0; t < 3; ++t)
        if (!times.count(t))
            out.push_back(std::string("coverage: no career record has the time of day ") +
                          time_names[t]);
    // Panel operations go in with a " (scene)" suffix, which keeps them apart from calls found in
    // level data. The test below accepts either form, so an operation is reported only when both
    // are absent.
    for (const auto& op : scene_panel_bindings()) calls.insert("GameManager." + op + " (scene)");
    for (const auto& op : scene_bound_operations())
        if (!calls.count("GameManager." + op) && !calls.count("GameManager." + op + " (scene)"))
            out.push_back("coverage: no button or animation event calls GameManager." + op);
    return out;
}

}  // namespace content::levels
