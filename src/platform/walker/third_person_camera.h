#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

// Follows a walker from behind and above, looking at its head: smoothly, and pulled in front of
// any wall that would come between them, so the view is never inside a building.
class ThirdPersonCamera : public Component {
  public:
    Ref<SceneObject> target;
    float distance = 4.5f;
    float height = 2.2f;
    float look_height = 1.5f;  // the point of the walker looked at, above its feet
    float follow_rate = 8;     // 1/s: how fast the camera closes on where it should be

    // Puts the camera where it should be at once (after a cut or a teleport).
    void snap();

  protected:
    void start() override;
    void late_update() override;  // after the walker has moved this frame

  private:
    Vec3 wanted_position(Vec3 head, Vec3 back) const;
};

}  // namespace engine
