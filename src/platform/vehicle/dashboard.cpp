/*
 * Copies the vehicle's speed and gear into the texts and turns the needle on each update unless
 * the mode is Off; the panel itself is shown in Full mode.
 */
#include "platform/vehicle/dashboard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"

namespace engine {

void Dashboard::set_mode(Mode m) {
    mode_ = m;
    if (panel) panel->set_active(m == Mode::Full);
}

void Dashboard::start() {
    // Brings the panel in line with a mode chosen before `panel` was set.
    set_mode(mode_);
}

void Dashboard::update() {
    if (mode_ == Mode::Off || !vehicle) return;
    float kmh = vehicle->speed_kmh();
    if (speed_text) speed_text->text = std::to_string(static_cast<int>(std::lround(kmh)));
    if (gear_text) {
        switch (vehicle->gear()) {
            case Gear::Reverse:
                gear_text->text = "R";
                break;
            case Gear::Neutral:
                gear_text->text = "N";
                break;
            case Gear::Forward:
                gear_text->text = std::to_string(vehicle->gear_number());
                break;
        }
    }
    if (needle) {
        // The floor of 1 keeps a zero dial_top from dividing by zero. With dial_top 100, 50 km/h
        // gives share 0.5 and angle 0; standing gives 120, and 100 or more gives -120.
        float share = std::clamp(kmh / std::max(1.0f, dial_top), 0.0f, 1.0f);
        needle->set_local_rotation(Quat::euler(0, 0, 120 - 240 * share));
    }
}

}  // namespace engine
