#include "missions/RedLightWatch.h"

#include <cmath>

#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/path_follow.h"

namespace {
// Metres the bus's leading end may move in one fixed step and still count as driven there: more
// is a bus put somewhere (a spawn, a reset, a restart).
constexpr float kDrivenStep = 1.5f;
// A line this far behind the bus is left behind.
constexpr float kWatchPast = 20.0f;
}  // namespace

void RedLightWatch::fixed_update() {
    GameManager* gm = object().get<GameManager>();
    engine::SceneObject* bus = gm ? gm->current_bus_object() : nullptr;
    auto* vehicle = bus && bus->active_in_hierarchy() ? bus->get<engine::Vehicle>() : nullptr;
    if (!vehicle) {
        bus_ = nullptr;
        last_.clear();
        return;
    }
    const engine::Vec3 fwd = engine::forward_of(engine::heading_of(bus->rotation()));
    const bool backing = vehicle->forward_speed_kmh() < 0;
    const engine::Vec3 travel = backing ? fwd * -1 : fwd;
    const engine::Vec3 lead = bus->position() + travel * (vehicle->tuning.body_size.z / 2);
    const bool driven =
        bus_.get() == bus && engine::ground_distance(lead, last_lead_) <= kDrivenStep;

    std::vector<Line> now;
    if (const auto* lights = scene().find_system<engine::TrafficSignalRegistry>())
        for (const engine::TrafficSignal* s : lights->signals)
            if (auto line = s->stop_line_for(lead, travel); line && line->distance > -kWatchPast)
                now.push_back({s, *line});

    if (driven && !gm->winOrlose && !vehicle->frozen())
        for (const Line& was : last_)
            for (const Line& is : now) {
                // The same approach of the same junction, from short of its line to past it.
                if (is.signal != was.signal || is.line.way != was.line.way ||
                    engine::dot(is.line.travel, was.line.travel) < 0.99f)
                    continue;
                if (was.line.distance > 0 && is.line.distance <= 0 &&
                    is.signal->aspect(is.line.way) == engine::SignalAspect::Red) {
                    ++gm->redLightsRun;
                    engine().log().write("red light run at " + is.signal->object().name + " (" +
                                         std::to_string(gm->redLightsRun) + " so far)");
                    gm->ShowNotificationPanel(notices::kRedLight, NoticeAbout::RedLight);
                }
            }
    bus_ = engine::Ref<engine::SceneObject>(bus);
    last_lead_ = lead;
    last_ = std::move(now);
}
