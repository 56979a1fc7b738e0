#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace engine {

class SceneObject;
class Vehicle;
class VehicleCamera;

// The driver's controls, all feeding the bus's one drive input:
//  - keyboard: arrows or WASD, space the handbrake, R puts the bus back on the road, Q/E look
//    around and C re-centres the view;
//  - on screen, one of two schemes: the steering wheel (drag it round; it springs back when let
//    go) or the left and right buttons; both with the accelerator, the brake/reverse pedal, the
//    handbrake and the reset button.
// The on-screen controls are UI objects (with a UiRect) that the scene hands in.
class DriveControls : public Component {
  public:
    enum class Scheme { Wheel, Buttons };

    Ref<Vehicle> vehicle;
    Ref<VehicleCamera> camera;

    Ref<SceneObject> wheel;        // the steering wheel, shown with the wheel scheme
    Ref<SceneObject> left, right;  // shown with the buttons scheme
    Ref<SceneObject> accelerate, brake, handbrake;
    Ref<SceneObject> reset;  // tapped (down and up on it): the bus back on the road

    float wheel_lock = 140;       // degrees the wheel turns for full lock
    float wheel_return = 420;     // degrees per second it springs back
    float look_per_pixel = 0.4f;  // degrees the view turns per canvas pixel dragged on the view

    // The control-scheme selector: 0 the steering wheel, 1 the buttons; other values change
    // nothing.
    void select_scheme(int value);
    Scheme scheme() const { return scheme_; }
    float wheel_degrees() const { return wheel_angle_; }

  protected:
    void start() override;
    void update() override;
    void on_disable() override;

  private:
    SceneObject* control_at(Vec2 canvas_point) const;
    bool over(const Ref<SceneObject>& control, Vec2 canvas_point) const;
    void show_scheme();

    Scheme scheme_ = Scheme::Buttons;
    SceneObject* grabbed_ = nullptr;  // the control the pointer went down on
    bool looking_ = false;            // the pointer went down on the open view: look around
    float last_look_x_ = 0;
    float grab_pointer_angle_ = 0, grab_wheel_angle_ = 0;
    float wheel_angle_ = 0;
};

}  // namespace engine
