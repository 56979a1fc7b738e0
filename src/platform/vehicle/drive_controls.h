#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class SceneObject;
class Vehicle;
class VehicleCamera;

// The driver's controls, all feeding the bus's one drive input:
//  - keyboard: arrows or WASD, space the handbrake, R puts the bus back on the road, Q/E look
//    around and C re-centres the view;
//  - a game pad's analog controls (Input::axis): the stick steers as far as it is pushed, the
//    triggers press the pedals as far as they are pulled;
//  - on screen, one of two schemes: the steering wheel (drag it round; it springs back when let
//    go) or the left and right buttons; both with the accelerator, the brake/reverse pedal, the
//    handbrake, the reset button and the horn.
// The on-screen controls are UI objects (with a UiRect) that the scene hands in. On a touch screen
// each finger holds its own control (the accelerator with one, the wheel or a steer button with
// another); with a mouse the pointer holds one at a time.
class DriveControls : public Component {
  public:
    using registered_as = DriveControls;  // scene.registry<DriveControls>()
    enum class Scheme { Wheel, Buttons };

    Ref<Vehicle> vehicle;
    Ref<VehicleCamera> camera;

    Ref<SceneObject> wheel;        // the steering wheel, shown with the wheel scheme
    Ref<SceneObject> left, right;  // shown with the buttons scheme
    Ref<SceneObject> accelerate, brake, handbrake;
    Ref<SceneObject> reset;  // tapped (down and up on it): the bus back on the road
    Ref<SceneObject> horn;   // held: the horn sounds (as long as the horn key is held)

    float wheel_lock = 140;       // degrees the wheel turns for full lock
    float wheel_return = 420;     // degrees per second it springs back
    float look_per_pixel = 0.4f;  // degrees the view turns per canvas pixel dragged on the view
    // The stick's response: standing it is linear (half way is half lock, for parking); from
    // `stick_gentle_speed` km/h up, the middle of its travel is this much gentler (blended
    // towards a cube), so a small correction at speed stays small. Full stick is full lock.
    float stick_gentle_speed = 60;
    float stick_gentleness = 0.5f;

    // The steering asked for by a stick at `x` (-1..1) at `speed_kmh`.
    float stick_steer(float x, float speed_kmh) const;

    // The control-scheme selector: 0 the steering wheel, 1 the buttons; other values change
    // nothing.
    void select_scheme(int value);
    Scheme scheme() const { return scheme_; }
    float wheel_degrees() const { return wheel_angle_; }
    // Whether a finger (or the mouse) holds this control and is on it, as of the last update:
    // front-ends draw it pressed.
    bool holds(const SceneObject& control) const;
    // The horn key or the on-screen horn held, as of the last sample.
    bool horn_held() const { return horn_held_; }

    // Reads the keys, fingers and pointer into the bus's input. Once a frame, in the input
    // stage, so a press reaches the wheels in the fixed steps of its own frame.
    void sample();

  protected:
    void start() override;
    void on_disable() override;

  private:
    // What one finger (or the mouse) went down on, until it lifts.
    struct Grab {
        Ref<SceneObject> control;  // by handle: a control may be destroyed while a finger holds it
        bool looking = false;      // went down on the open view: drags the view round the bus
        float last_look_x = 0;
        float pointer_angle = 0, wheel_angle = 0;  // where the wheel was taken hold of
    };
    SceneObject* free_control_at(Vec2 canvas_point, std::int64_t contact) const;
    bool over(const Ref<SceneObject>& control, Vec2 canvas_point) const;
    void show_scheme();

    Scheme scheme_ = Scheme::Buttons;
    std::map<std::int64_t, Grab> grabs_;  // by finger id (the mouse has its own)
    std::vector<const SceneObject*> pressed_;
    float wheel_angle_ = 0;
    bool horn_held_ = false;
};

}  // namespace engine
