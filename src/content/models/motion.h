#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Animator;
class Light;
class Material;
class MeshRenderer;
class SceneObject;
class Vehicle;
}  // namespace engine

// The small movements that make the models look alive. All of them read game time and what the
// game already does (speed, steering, the door's animation bool, the time of day), never change
// it, so headless runs stay as they are.
namespace content::models {

// Turns its object about a local axis at a steady rate (a coin, a car-wash brush).
class Spinner : public engine::Component {
  public:
    engine::Vec3 axis{0, 1, 0};
    float degrees_per_second = 180;

  protected:
    void update() override;

  private:
    float angle_ = 0;
};

// Wheels that roll with the distance their model moves and, for a vehicle, front wheels that
// steer with it. Without a vehicle the steering follows the model's turn rate.
class WheelTurner : public engine::Component {
  public:
    struct Wheel {
        engine::Ref<engine::SceneObject> spin;   // turned about its x axis
        engine::Ref<engine::SceneObject> steer;  // turned about its y axis (front wheels)
        float radius = 0.5f;
    };
    std::vector<Wheel> wheels;
    float wheelbase = 3;
    float full_lock = 34;  // degrees, for steering worked out from the turn rate

    float rolled_degrees() const { return roll_; }
    float steer_degrees() const { return steer_; }

  protected:
    void late_update() override;

  private:
    engine::Vehicle* vehicle() const;
    engine::Vec3 last_position_{};
    engine::Vec3 last_forward_{};
    bool have_last_ = false;
    float roll_ = 0;  // degrees the wheels have turned (of a 1 m radius wheel)
    float steer_ = 0;
};

// Door leaves that swing open while an animator's "opendor" bool is set and close when it is
// cleared. Without `animator` set, the first animator on the model's object or above it, or
// anywhere under the topmost of those, is used.
class DoorSwing : public engine::Component {
  public:
    struct Leaf {
        engine::Ref<engine::SceneObject> hinge;
        float open_degrees = 90;  // about the hinge's y axis
    };
    std::vector<Leaf> leaves;
    engine::Ref<engine::Animator> animator;
    float seconds_to_open = 0.6f;

    float openness() const { return open_; }

  protected:
    void update() override;

  private:
    engine::Animator* find_animator();
    float open_ = 0;
    float search_wait_ = 0;
};

// Lamps that come on at night: the lights are switched on and the lamp glass glows while the
// scene's sun is low (see is_night).
class NightLamp : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Light>> lights;
    std::shared_ptr<engine::Material> glass;
    engine::Color glow{1, 0.85f, 0.55f, 1};
    engine::Color day_glow{0, 0, 0, 1};

  protected:
    void update() override;

  private:
    int state_ = -1;  // -1 unknown, 0 day, 1 night
};

// Legs that swing while the figure walks (from how far it moved this frame).
class WalkCycle : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> left_leg, right_leg, left_arm, right_arm;
    float stride = 0.55f;  // metres per half swing

  protected:
    void late_update() override;

  private:
    engine::Vec3 last_{};
    bool have_last_ = false;
    float phase_ = 0;
    float swing_ = 0;
};

// The bus's signal lamps: the tail lamps burn bright while the brake is on, the reversing lamps
// light while the gearbox drives backwards, and the indicators of the side `indicator` names
// (-1 left, 1 right, 0 none) blink. Who signals sets `indicator` (the driving HUD, from the way
// the guidance turns or the player's keys).
class BusLamps : public engine::Component {
  public:
    std::shared_ptr<engine::Material> tail, reversing, left_indicator, right_indicator;
    int indicator = 0;

    bool braking() const { return braking_; }
    bool reversing_now() const { return reversing_; }
    // The indicator lamps of the signalled side are lit at this moment of their blink.
    bool blink_lit() const { return lit_; }

    static constexpr float kBlinkSeconds = 0.4f;  // lit, then dark, as long

  protected:
    void late_update() override;

  private:
    engine::Vehicle* vehicle() const;
    bool braking_ = false, reversing_ = false, lit_ = false;
    float blink_ = 0;
};

// The bus seen from its driver's seat or from outside. Inside, the cab's dashboard and wheel are
// shown and the shell (body, glass, roof, lamps) is not, so nothing of the bus's own stands
// between the driver and the road; outside, the reverse. The cab's wheel turns with the bus's
// steering. `eye` is where the driver's eyes are, in the bus's own frame.
class CabView : public engine::Component {
  public:
    engine::Vec3 eye{};
    engine::Ref<engine::SceneObject> interior;
    engine::Ref<engine::SceneObject> wheel;
    std::vector<engine::Ref<engine::MeshRenderer>> shell;

    void set_inside(bool inside);
    bool inside() const { return inside_; }

    static constexpr float kWheelTurns = 200;  // degrees the cab's wheel turns at full lock

  protected:
    void late_update() override;

  private:
    bool inside_ = false;
};

// Night in the scene: no sun, or a sun too dim to read by.
bool is_night(engine::Scene& scene);

}  // namespace content::models
