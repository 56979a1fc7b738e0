#include "desktop/demo_mode.h"

#include "content/autoplay.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle.h"
#include "platform/walker/nav_agent.h"

namespace desktop {

DemoMode::DemoMode() = default;
DemoMode::~DemoMode() = default;

std::string DemoMode::toggle(engine::Engine& engine) {
    if (player_) {
        stop(engine);
        return "Demo over: the bus is yours.";
    }
    if (!engine.has_scene() || engine.scene().all<GameManager>().empty())
        return "Start a mission, then F9 lets the bus drive itself.";
    player_ = std::make_unique<content::AutoPlayer>(engine);
    scene_ = engine.scene().index();
    return "Demo: the bus drives itself. F9 takes it back.";
}

void DemoMode::stop(engine::Engine& engine) {
    player_.reset();
    // The autopilot stops, and its last request would hold: the pedals and wheel are let go; a
    // walk on foot ends where the driver stands.
    if (!engine.has_scene()) return;
    for (GameManager* gm : engine.scene().all<GameManager>()) {
        if (engine::SceneObject* bus = gm->current_bus_object()) {
            if (auto* pilot = bus->get<engine::Autopilot>(); pilot && pilot->driving())
                pilot->cancel();
            if (auto* v = bus->get<engine::Vehicle>())
                v->drive(engine::DriveSource::Autopilot, engine::DriveInput{});
        }
        if (gm->Driver)
            if (auto* agent = gm->Driver->get<engine::NavAgent>(); agent && agent->has_path())
                agent->stop();
    }
}

void DemoMode::before_frame(engine::Engine& engine) {
    if (!player_) return;
    if (!engine.has_scene() || engine.scene().index() != scene_ || engine.pending_scene()) {
        player_.reset();  // the mission's scene is gone, and its autopilot with it
        return;
    }
    if (player_->step() == content::AutoPlayer::State::NoMission) stop(engine);
}

std::string DemoMode::caption() const {
    return player_ ? "DEMO  -  " + player_->doing() + "  (F9: take the bus back)" : std::string();
}

}  // namespace desktop
