#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/walker/traffic_signal.h"

// Watches the driven bus at the junctions' lights. A bus whose leading end (its front, or its
// rear while backing) crosses a stop line while that line's light shows red has run the red: the
// mission counts it (GameManager::redLightsRun) and says so on its notice panel. It is no hit and
// no outcome. Crossing at amber is no run; neither is a bus put across a line (a spawn, a reset).
// Sits on the mission controller's object.
class RedLightWatch : public engine::Component {
  protected:
    void fixed_update() override;

  private:
    struct Line {
        const engine::TrafficSignal* signal;
        engine::StopLine line;
    };
    engine::Ref<engine::SceneObject> bus_;
    engine::Vec3 last_lead_{};
    std::vector<Line> last_;  // the lines ahead of or just past the bus at the last step
};
