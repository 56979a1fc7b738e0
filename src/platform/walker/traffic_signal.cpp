#include "platform/walker/traffic_signal.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/halo.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/walker/nav_graph.h"

namespace engine {

namespace {
// cos 40 degrees: a driver heading this close to a road's way in is on that approach.
constexpr float kOnApproach = 0.766f;
constexpr const char* kLampNames[3] = {"Red", "Amber", "Green"};
// Lamp colours, lit and dark, by aspect (red, amber, green).
constexpr Color kLit[3] = {
    {1.0f, 0.12f, 0.08f, 1}, {1.0f, 0.68f, 0.05f, 1}, {0.1f, 1.0f, 0.35f, 1}};
constexpr Color kDark[3] = {
    {0.22f, 0.05f, 0.05f, 1}, {0.22f, 0.16f, 0.04f, 1}, {0.04f, 0.18f, 0.08f, 1}};

int lamp_of(SignalAspect a) {
    return a == SignalAspect::Red ? 0 : a == SignalAspect::Amber ? 1 : 2;
}

Vec3 flat(Vec3 v) {
    v.y = 0;
    const float n = length(v);
    return n > 1e-6f ? v * (1 / n) : Vec3{};
}
}  // namespace

SignalAspect SignalCycle::aspect(int way, double seconds) const {
    const double g = std::max(0.0f, green), a = std::max(0.0f, amber), r = std::max(0.0f, all_red);
    const double half = g + a + r;
    if (!(half > 0) || !std::isfinite(seconds + offset)) return SignalAspect::Green;
    double t = std::fmod(seconds + offset, 2 * half);
    if (t < 0) t += 2 * half;
    // Way 1 runs the same pattern half a cycle later.
    if (way != 0) t = std::fmod(t + half, 2 * half);
    if (t < g) return SignalAspect::Green;
    if (t < g + a) return SignalAspect::Amber;
    return SignalAspect::Red;
}

double signals_clock(const Scene& scene) {
    const auto* lights = scene.find_system<TrafficSignalRegistry>();
    if (!lights || !lights->began) return 0;
    return scene.engine().clock().fixed_time - *lights->began;
}

SignalAspect TrafficSignal::aspect(int way) const {
    return cycle.aspect(way, signals_clock(scene()));
}

std::optional<StopLine> TrafficSignal::stop_line_for(Vec3 at, Vec3 travel) const {
    const Vec3 dir = flat(travel);
    const Vec3 centre = object().position();
    const Vec3 fwd = flat(object().rotation() * Vec3{0, 0, 1});
    const Vec3 right{fwd.z, 0, -fwd.x};
    const Vec3 ways[4] = {fwd, fwd * -1, right, right * -1};
    for (int k = 0; k < 4; ++k) {
        const Vec3 in = ways[k];
        if (dot(dir, in) < kOnApproach) continue;
        const Vec3 from_centre{at.x - centre.x, 0, at.z - centre.z};
        const Vec3 side{in.z, 0, -in.x};
        if (std::fabs(dot(from_centre, side)) > half_road) return std::nullopt;
        // The line lies stop_back short of the centre, on the way in.
        return StopLine{k < 2 ? 0 : 1, -stop_back - dot(from_centre, in), in};
    }
    return std::nullopt;
}

void TrafficSignal::awake() {
    // One pair of looks per way, shared by its heads' lamps: a change repaints two materials.
    for (int way = 0; way < 2; ++way)
        for (int lamp = 0; lamp < 3; ++lamp) {
            auto m = Material::make(
                object().name + (way ? " lamp across " : " lamp along ") + kLampNames[lamp],
                kDark[lamp]);
            ways_[way].lamp[lamp] = m;
        }
    const Vec3 fwd = flat(object().rotation() * Vec3{0, 0, 1});
    for (const auto& head : heads) {
        if (!head) continue;
        // A head faces the traffic it shows to: it is turned along its way.
        const Vec3 facing = flat(head->rotation() * Vec3{0, 0, 1});
        const int way = std::fabs(dot(facing, fwd)) >= std::sqrt(0.5f) ? 0 : 1;
        for (int lamp = 0; lamp < 3; ++lamp)
            if (auto* o = head->find_child(kLampNames[lamp])) {
                if (auto* r = o->get<MeshRenderer>()) r->material = ways_[way].lamp[lamp];
                // A lamp faces the way its head does: along the head's forward axis.
                auto& halo = o->add<Halo>();
                halo.color = kLit[lamp];
                halo.size = 1.6f;
                halo.facing = o->rotation().inverse() * (head->rotation() * Vec3{0, 0, 1});
                halo.set_enabled(false);
                ways_[way].halos[lamp].emplace_back(halo);
            }
    }
}

void TrafficSignal::on_enable() {
    auto& lights = scene().system<TrafficSignalRegistry>();
    if (!lights.began) lights.began = engine().clock().fixed_time;
    lights.signals.push_back(this);
    for (int way = 0; way < 2; ++way) show(way, aspect(way));
}

void TrafficSignal::on_disable() {
    auto& list = scene().system<TrafficSignalRegistry>().signals;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TrafficSignal::update() {
    for (int way = 0; way < 2; ++way) show(way, aspect(way));
}

void TrafficSignal::show(int way, SignalAspect now) {
    WayLamps& w = ways_[way];
    if (w.shown == now || !w.lamp[0]) return;
    w.shown = now;
    for (int lamp = 0; lamp < 3; ++lamp) {
        Material& m = *w.lamp[lamp];
        const bool lit = lamp == lamp_of(now);
        m.color = lit ? kLit[lamp] : kDark[lamp];
        m.set_color("_EmissionColor", lit ? kLit[lamp] : Color{0, 0, 0, 1});
        // The lit lamp shines in its own colour whatever the light, rain or night; the dark
        // ones are glass in the street's light, so after dark they go as dark as the head and
        // the lit one stands out.
        m.unlit = lit;
        for (auto& halo : w.halos[lamp])
            if (halo) halo->set_enabled(lit);
    }
}

std::optional<SignalAhead> signal_ahead(const Scene& scene, Vec3 at, Vec3 travel, float reach) {
    const auto* lights = scene.find_system<TrafficSignalRegistry>();
    if (!lights) return std::nullopt;
    std::optional<SignalAhead> best;
    for (const TrafficSignal* s : lights->signals) {
        // Far junctions first fall to a cheap look at the distance.
        if (ground_distance(at, s->object().position()) > reach + s->stop_back + s->half_road)
            continue;
        auto line = s->stop_line_for(at, travel);
        if (!line || line->distance < 0 || line->distance > reach) continue;
        if (!best || line->distance < best->line.distance)
            best = SignalAhead{s, *line, s->aspect(line->way)};
    }
    return best;
}

bool must_stop_for(SignalAspect aspect, float distance, float speed, float braking) {
    if (aspect == SignalAspect::Green) return false;
    if (aspect == SignalAspect::Red) return true;
    const float v = std::max(0.0f, speed);
    return braking > 0 && v * v / (2 * braking) <= distance;
}

}  // namespace engine
