// Conditions about the bus in play and the camera that shows the world.
#include <sstream>

#include "app/arguments.h"
#include "app/runner.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"

namespace automation {

namespace {

// The bus in play: the active vehicle that a driving camera follows, else the only (or first)
// active vehicle of the scene.
engine::Vehicle* bus_in_play(engine::Engine& e) {
    // Conditions may be checked while no scene is running, and the scene must not be asked for
    // then.
    if (!e.has_scene()) return nullptr;
    engine::Scene& s = e.scene();
    for (auto* cam : s.all<engine::VehicleCamera>()) {
        if (!cam->is_active_and_enabled() || !cam->target()) continue;
        // A camera may follow something that is not a vehicle, or a vehicle that is switched off.
        // The search then goes on to the next camera.
        auto* v = cam->target()->get<engine::Vehicle>();
        if (v && v->is_active_and_enabled()) return v;
    }
    for (auto* v : s.all<engine::Vehicle>())
        if (v->is_active_and_enabled()) return v;
    return nullptr;
}

std::string kmh(double v) {
    std::ostringstream s;
    s << v << " km/h";
    return s.str();
}

// Builds both speed conditions from one body. `below` is captured by value because the returned
// lambda outlives this call.
Condition speed_condition(bool below) {
    return {1, 1, [](const Args& a) { return check_measure(a[0], true); },
            [below](Runner& r, const Args& a) {
                double limit = number_of(a[0]);
                std::string expected =
                    std::string("speed ") + (below ? "below " : "above ") + kmh(limit);
                engine::Vehicle* bus = bus_in_play(r.engine());
                // With no bus, both conditions are false, so neither can pass by default and an
                // `until` keeps waiting for one.
                if (!bus) return Check{false, expected, "no bus in play"};
                double now = bus->speed_kmh();
                // Both comparisons are strict: at exactly 50 km/h neither `speed below 50` nor
                // `speed above 50` holds.
                return Check{below ? now < limit : now > limit, expected, "speed " + kmh(now)};
            }};
}

}  // namespace

void register_vehicle_commands(CommandTable& t) {
    t.condition("speed below", speed_condition(true));
    t.condition("speed above", speed_condition(false));
    t.condition("camera", {1, 1, nullptr, [](Runner& r, const Args& a) {
                               std::string expected =
                                   "the world drawn by the camera on " + a[0].text;
                               std::string err;
                               // This comes before the camera lookup for a reason: resolve returns
                               // null when no scene is running, so scene() is reached only when
                               // there is one.
                               engine::SceneObject* want = r.resolve(a[0].text, err);
                               if (!want) return Check{false, expected, err};
                               engine::Camera* cam = engine::main_camera(r.engine().scene());
                               if (!cam) return Check{false, expected, "no camera draws the world"};
                               // Compares the objects themselves, not their names, so another
                               // object of the same name does not match.
                               return Check{&cam->object() == want, expected,
                                            "drawn by the camera on " + cam->object().name};
                           }});
}

}  // namespace automation
