#pragma once

#include <cstddef>

#include "content/bus_fleet.h"
#include "platform/core/scene.h"
#include "platform/physics/colliders.h"
#include "platform/ui/ui.h"

namespace testing_support {

// A 400 m square of flat ground, and the fleet's bus `index` (named "Bus") standing on its wheels
// at the origin, switched on: the start of every driving test on open ground.
inline engine::SceneObject& bus_on_flat_ground(engine::Scene& s, int index = 0) {
    auto& ground = s.create("Ground");
    ground.add<engine::BoxCollider>().set_size({400, 1, 400});
    ground.set_position({0, -0.5f, 0});
    auto& bus = content::build_bus(s, index, "Bus");
    bus.set_active(true);
    const auto& t = content::bus_fleet()[static_cast<std::size_t>(index)].tuning;
    bus.set_position({0, t.body_size.y / 2 + t.ground_clearance + 0.1f, 0});
    return bus;
}

// An on-screen control: an image of `size` at `centre` (canvas pixels from the top left) on
// `canvas`, as the HUD's pedals, buttons and wheel are.
inline engine::SceneObject& hud_piece(engine::Scene& s, engine::SceneObject& canvas,
                                      const char* name, engine::Vec2 centre, engine::Vec2 size) {
    auto& o = s.create(name, &canvas);
    auto& r = o.add<engine::UiRect>();
    r.anchor = {0, 0};
    r.offset = centre;
    r.size = size;
    o.add<engine::Image>();
    return o;
}

}  // namespace testing_support
