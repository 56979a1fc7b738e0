#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

enum class LightKind { Directional, Point, Spot };

// A light, on while its object is active and it is enabled. Directional lights (the sun) shine
// along the object's +z axis; point and spot lights (street lamps, headlights) reach `range`
// world units, spots within `spot_angle` degrees around +z.
class Light : public Component {
  public:
    using registered_as = Light;  // scene.registry<Light>(); what is on: render_world(scene)
    LightKind kind = LightKind::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    float range = 10;
    float spot_angle = 45;
    bool shadows = false;

    Vec3 direction() const;  // world direction the light travels

  protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
