#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// A soft glow round a small light after dark (a traffic light's lit lamp), on while its object is
// active and it is enabled. The window draws it as a round blob `size` metres across that adds
// its colour to the picture, growing as daylight goes (none by day). It shines towards `facing`
// (in its object's own axes) and fades out towards the side; a zero `facing` glows all round.
class Halo : public Component {
  public:
    Color color{1, 1, 1, 1};
    float size = 1.5f;
    Vec3 facing{0, 0, 1};

    // How much of it a viewer at `eye` sees (1 straight in front, 0 from the side or behind).
    float seen_from(Vec3 eye) const;

  protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace engine
