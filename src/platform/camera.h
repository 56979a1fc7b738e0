#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

struct Screen;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// A camera looking along its object's +z axis, with +y up. Screen points are pixels from the
// top-left corner; their z is the distance in front of the camera.
class Camera : public Component {
  public:
    bool orthographic = true;
    float orthographic_size = 5;  // half the visible height, in world units
    float field_of_view = 60;     // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000;
    Color background = Color::rgb(0x203040);

    Vec3 world_to_screen(Vec3 world) const;
    Vec3 screen_to_world(Vec3 screen) const;
    Ray screen_point_to_ray(Vec2 screen) const;

  private:
    const Screen& screen_info() const;
};

}  // namespace engine
