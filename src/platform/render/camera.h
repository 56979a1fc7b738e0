#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace engine {

struct Screen;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// What a camera's view shows behind everything drawn: the scene's sky material, or a flat colour.
enum class CameraClear { Sky, SolidColor };

// A camera looking along its object's +z axis, with +y up (a left-handed view: x right). Screen
// points are pixels from the top-left corner; their z is the distance in front of the camera.
// The matrices are the ones the window draws with, so headless picking and the picture agree.
class Camera : public Component {
  public:
    using registered_as = Camera;  // scene.registry<Camera>()
    bool orthographic = true;
    float orthographic_size = 5;  // half the visible height, in world units
    float field_of_view = 60;     // vertical, degrees
    float near_clip = 0.3f;
    float far_clip = 1000;  // the far distance: nothing beyond it is drawn
    Color background = Color::rgb(0x203040);
    CameraClear clear = CameraClear::SolidColor;
    // The scene's view of the player: the window draws it, pointer rays start from it.
    bool main = false;
    // A small second view drawn over the main one in `viewport` (a mirror): never the main view,
    // never picked through. The viewport is in fractions of the screen, from its top-left corner.
    bool overlay = false;
    Rect viewport{0, 0, 1, 1};
    // Shows its view flipped left to right, as a mirror does.
    bool mirrored = false;

    Vec3 world_to_screen(Vec3 world) const;
    Vec3 screen_to_world(Vec3 screen) const;
    Ray screen_point_to_ray(Vec2 screen) const;

    // World to view space (the camera at the origin looking along +z).
    glm::mat4 view_matrix() const;
    // View space to OpenGL clip space (depth -1 at the near plane, +1 at the far plane), for a
    // view of the given width / height.
    glm::mat4 projection_matrix(float aspect) const;
    // The screen's width / height (1 for an empty screen).
    float aspect() const;

  private:
    const Screen& screen_info() const;
    glm::dmat4 view_projection() const;
};

// The scene's main view: its first active camera marked `main`, else its first active camera;
// overlays never.
Camera* main_camera(const Scene& scene);

}  // namespace engine
