// Engine pieces a level object may carry: animations, lights, effects, cameras, bodies, sounds,
// roads and traffic, and the few UI elements of errand panels.
#include <algorithm>

#include "content/levels/factory.h"
#include "platform/core/animator.h"
#include "platform/core/audio.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/light.h"
#include "platform/ui/ui.h"
#include "platform/walker/road_network.h"
#include "platform/walker/traffic.h"
#include "platform/walker/traffic_signal.h"

namespace content::levels {

namespace {

// Clips go in first, then the trigger transitions that name them, and play comes last so that the
// clip it names has been added. Events are resolved through the Linker, so the objects they act on
// must exist by now.
void set_animator(engine::Animator& a, const Json& f, const Linker& l) {
    for (const auto& c : f.value("clips", Json::array())) {
        engine::AnimationClip clip;
        clip.name = c.value("name", "");
        clip.relative = c.value("relative", true);
        // A key is [time, x, y, z]: [1.5, 0, 2, 0] puts the position (0, 2, 0) at time 1.5. All
        // four numbers are required.
        for (const auto& k : c.value("keys", Json::array()))
            clip.position_keys.push_back(
                {k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
        for (const auto& e : c.value("events", Json::array())) {
            std::string what = e.contains("call")       ? e["call"].get<std::string>()
                               : e.contains("activate") ? "activate"
                                                        : "deactivate";
            clip.events.push_back({e["time"].get<float>(), what, l.call(e)});
        }
        // The file may list events in any order. std::sort does not keep the order of equal
        // elements, so two events that must run one after the other need different times.
        std::sort(clip.events.begin(), clip.events.end(),
                  [](const auto& x, const auto& y) { return x.time < y.time; });
        a.add_clip(std::move(clip));
    }
    for (const auto& t : f.value("triggers", Json::array()))
        a.add_trigger_transition(t[0].get<std::string>(), t[1].get<std::string>());
    // A clip set to play starts from its beginning as soon as the animator runs: switching a
    // stopped animator on (a gate, a car, a cut-scene) starts its drive.
    if (f.contains("play")) a.play(f["play"].get<std::string>());
}

// Any name not listed gives smoke, without a log entry, which is also how the default "smoke" is
// handled.
engine::EffectKind effect_kind(const std::string& k) {
    if (k == "fire") return engine::EffectKind::Fire;
    if (k == "explosion") return engine::EffectKind::Explosion;
    if (k == "rain") return engine::EffectKind::Rain;
    if (k == "sparkle") return engine::EffectKind::Sparkle;
    return engine::EffectKind::Smoke;
}

}  // namespace

// Many setters pass the component's current value as the fallback, so a field left out of the file
// keeps the default set by the component's own type. Where a literal is the fallback instead,
// leaving the field out overwrites the component's value with that literal.
void add_engine_makers(std::map<std::string, ComponentMaker>& m) {
    m["Animator"] = maker_for<engine::Animator>(set_animator);
    m["Light"] = maker_for<engine::Light>([](engine::Light& li, const Json& f, const Linker&) {
        std::string kind = f.value("kind", "point");
        // Anything other than "spot" or "directional" becomes a point light, misspelt kinds
        // included.
        li.kind = kind == "spot"          ? engine::LightKind::Spot
                  : kind == "directional" ? engine::LightKind::Directional
                                          : engine::LightKind::Point;
        li.color = color_of(f.value("color", Json()), li.color);
        li.intensity = f.value("intensity", li.intensity);
        li.range = f.value("range", li.range);
        li.spot_angle = f.value("spot_angle", li.spot_angle);
    });
    {
        ComponentMaker e;
        e.add = [](engine::SceneObject& o) -> engine::Component& {
            return o.add<engine::Effect>();
        };
        e.find = [](engine::SceneObject& o) -> engine::Component* {
            return o.get<engine::Effect>();
        };
        e.set = [](engine::Component& c, const Json& f, const Linker&) {
            auto& fx = static_cast<engine::Effect&>(c);
            // The whole style is replaced here, so the looping override has to come after it or it
            // would be lost. Without a looping field, the kind's own setting stands.
            fx.style = engine::style_of(effect_kind(f.value("kind", "smoke")));
            if (f.contains("looping")) fx.style.looping = f["looping"].get<bool>();
        };
        m["Effect"] = e;
    }
    m["Camera"] = maker_for<engine::Camera>([](engine::Camera& c, const Json& f, const Linker&) {
        c.orthographic = false;
        c.far_clip = f.value("far", c.far_clip);
        c.field_of_view = f.value("fov", c.field_of_view);
    });
    m["RigidBody"] =
        maker_for<engine::RigidBody>([](engine::RigidBody& b, const Json& f, const Linker&) {
            // The mass is touched only when the file gives one. The kinematic flag is set either
            // way and defaults to true, so a body that forces should move must say false.
            if (f.contains("mass")) b.set_mass(f["mass"].get<float>());
            b.set_kinematic(f.value("kinematic", true));
        });
    m["AudioSource"] =
        maker_for<engine::AudioSource>([](engine::AudioSource& a, const Json& f, const Linker&) {
            a.clip = f.value("clip", "");
            a.loop = f.value("loop", false);
        });
    m["RoadNetwork"] =
        maker_for<engine::RoadNetwork>([](engine::RoadNetwork& r, const Json& f, const Linker&) {
            // Nodes are written in the object's own space: the network moves with its object.
            const engine::SceneObject& at = r.object();
            // Points are converted once, with the object's transform as it is now, so the object
            // must be in its place before its fields are set. Nodes are added before edges because
            // edges refer to them by number. Both keys are read without a default and must be
            // present.
            for (const auto& n : f["nodes"]) r.roads.add_node(at.transform_point(vec3_of(n)));
            for (const auto& e : f["edges"]) r.roads.connect(e[0].get<int>(), e[1].get<int>());
        });
    m["TrafficWaypoint"] = maker_for<engine::TrafficWaypoint>(
        [](engine::TrafficWaypoint& w, const Json& f, const Linker& l) {
            // The list is compacted: empty references and objects without a TrafficWaypoint are
            // left out, so positions in next may differ from the file. A path that finds no object
            // is logged by refs, but an object lacking the component is skipped silently.
            for (const auto& next : l.refs(f.value("next", Json::array())))
                if (next)
                    if (auto* t = next->get<engine::TrafficWaypoint>())
                        w.next.push_back(engine::Ref<engine::TrafficWaypoint>(t));
            w.speed_limit = f.value("speed_limit", w.speed_limit);
        });
    m["TrafficCar"] =
        maker_for<engine::TrafficCar>([](engine::TrafficCar& c, const Json& f, const Linker& l) {
            // The component lookup does not log, unlike ref: a path that leads to no waypoint
            // leaves the target empty without a message.
            if (f.contains("target"))
                c.target = engine::Ref<engine::TrafficWaypoint>(
                    l.component<engine::TrafficWaypoint>(f["target"]));
            c.cruise_speed = f.value("cruise_speed", c.cruise_speed);
            c.length = f.value("length", c.length);
        });
    m["TrafficSignal"] = maker_for<engine::TrafficSignal>(
        [](engine::TrafficSignal& t, const Json& f, const Linker& l) {
            // Heads that did not resolve are dropped rather than kept as gaps. The timings and
            // distances below each keep their default on their own, so a file can change just one.
            for (const auto& head : l.refs(f.value("heads", Json::array())))
                if (head) t.heads.emplace_back(head);
            t.cycle.green = f.value("green", t.cycle.green);
            t.cycle.amber = f.value("amber", t.cycle.amber);
            t.cycle.all_red = f.value("all_red", t.cycle.all_red);
            t.cycle.offset = f.value("offset", t.cycle.offset);
            t.stop_back = f.value("stop_back", t.stop_back);
            t.half_road = f.value("half_road", t.half_road);
        });
    m["Canvas"] = maker_for<engine::Canvas>([](engine::Canvas& c, const Json& f, const Linker&) {
        c.sort_order = f.value("sort_order", c.sort_order);
    });
    m["UiRect"] = maker_for<engine::UiRect>([](engine::UiRect& r, const Json& f, const Linker&) {
        // Only an array of exactly two numbers is accepted; anything else, a missing field
        // included, keeps the value the rectangle already has.
        auto v2 = [](const Json& j, engine::Vec2 d) {
            return j.is_array() && j.size() == 2
                       ? engine::Vec2{j[0].get<float>(), j[1].get<float>()}
                       : d;
        };
        r.anchor = v2(f.value("anchor", Json()), r.anchor);
        // Has to follow the anchor line, since it copies the new value: an anchor of [1, 0.5] also
        // makes the pivot (1, 0.5). The file has no separate pivot field.
        r.pivot = r.anchor;
        r.offset = v2(f.value("offset", Json()), r.offset);
        r.size = v2(f.value("size", Json()), r.size);
        r.stretch = f.value("stretch", false);
    });
    m["Text"] = maker_for<engine::Text>([](engine::Text& t, const Json& f, const Linker&) {
        t.text = f.value("text", "");
        t.font_size = f.value("font_size", t.font_size);
        t.color = color_of(f.value("color", Json()), t.color);
        t.bold = f.value("bold", false);
    });
    m["Image"] = maker_for<engine::Image>([](engine::Image& i, const Json& f, const Linker&) {
        i.color = color_of(f.value("color", Json()), i.color);
        i.picture.name = f.value("picture", "");
    });
    m["Button"] = maker_for<engine::Button>([](engine::Button& b, const Json& f, const Linker& l) {
        // One button may run several operations in order; it is bound under the first one's name
        // and answers to the others' too.
        std::vector<engine::Callback<>> calls;
        std::vector<std::string> names;
        // Entries such as {"activate": ...} or a paint run in their turn but add no name, so names
        // can be shorter than calls. The calls key itself is required.
        for (const auto& c : f["calls"]) {
            calls.push_back(l.call(c));
            if (c.contains("call")) {
                std::string what = c["call"].get<std::string>();
                // "GameManager.StartGame" gives "StartGame". With no dot, find returns npos and
                // adding 1 wraps to 0, so the whole string is kept.
                names.push_back(what.substr(what.find('.') + 1));
            }
        }
        // The lambda takes its own copy of the calls, because the local vector is gone once this
        // setter returns. They run in file order.
        b.bind(names.empty() ? std::string() : names.front(), engine::Callback<>([calls] {
                   for (const auto& c : calls) c();
               }));
        // For calls named x, y and z, the button is bound as x and also_calls holds y and z. The
        // check matters because begin() + 1 is not valid on an empty vector.
        if (!names.empty()) b.also_calls.assign(names.begin() + 1, names.end());
    });
}

}  // namespace content::levels
