#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/walker/capsule_motion.h"

namespace engine {

class Character;

// On a vehicle: where a walking player gets in and out (a point beside the door, in the
// vehicle's own space), and who is inside.
class VehicleEntry : public Component {
  public:
    Vec3 door{-1.8f, 0, 2.0f};
    float reach = 2.5f;  // how near the door a walker must stand to get in by itself
    // Called when a player has got in or out (the game switches cameras and controls).
    std::function<void(Character&)> on_enter, on_exit;

    Vec3 door_position() const;
    Character* driver() const { return driver_.get(); }

  private:
    friend class Character;
    Ref<Character> driver_;
};

// How a walker is asked to move: forward -1 (back) .. 1, turn -1 (left) .. 1 (right).
struct WalkInput {
    float forward = 0;
    float turn = 0;
    friend bool operator==(const WalkInput&, const WalkInput&) = default;
};
enum class WalkSource : std::size_t { Keyboard, Joystick, Autopilot, Count };

// The walking player: a standing capsule that walks forwards and backwards and turns on the
// spot, on the ground, stopped by walls, buildings and vehicles (not by trigger volumes). The
// keyboard (arrows or WASD), the on-screen joystick and the autopilot each set their own input;
// they add up. (The game tags its object as the walking player.) A kinematic body on its object (so
// traffic, triggers and rays meet the walker) stands in the way of bodies but never pushes them.
class Character : public Component {
  public:
    float walk_speed = 3.2f;      // m/s
    float backward_share = 0.5f;  // walking backwards is slower
    float turn_speed = 160;       // degrees per second
    float acceleration = 12;      // m/s^2 towards the asked speed
    CapsuleShape shape{};
    bool keyboard = true;  // reads the arrows and WASD (and a game pad's stick) while walking

    void set_input(WalkSource source, WalkInput input);
    WalkInput input() const;  // all sources together, each axis within -1..1
    float speed() const { return speed_; }

    // Getting into a vehicle: the game sets the current and target vehicle to the bus's entry,
    // marks the player as in it, then calls get_in(). The walker's object is switched off and
    // rides with the vehicle until get_out() puts it down beside the door again.
    Ref<VehicleEntry> current_vehicle;
    Ref<VehicleEntry> target_vehicle;
    bool in_vehicle = false;
    void get_in();
    void get_out();
    bool seated() const { return seated_; }
    // The vehicle whose door is within reach of the walker (the nearest), if any.
    VehicleEntry* vehicle_in_reach() const;

  protected:
    void start() override;
    void update() override;
    void fixed_update() override;
    void on_disable() override;

  private:
    std::array<WalkInput, static_cast<std::size_t>(WalkSource::Count)> inputs_{};
    float speed_ = 0;
    bool seated_ = false;
};

// The on-screen joystick: a round pad on a UiRect. A finger put down on it and dragged gives the
// walk input (up walks forward, sideways turns); letting go stops. Any finger takes it (the first
// that goes down on it, while others hold other controls), or the mouse; not through UI drawn
// over it.
class Joystick : public Component {
  public:
    Ref<Character> character;
    float dead_zone = 0.12f;               // share of the radius that reads as centred
    Vec2 value() const { return value_; }  // x right, y up, within the unit circle

  protected:
    void update() override;
    void on_disable() override;

  private:
    static constexpr std::int64_t kMouse = std::numeric_limits<std::int64_t>::min();
    bool held_ = false;
    std::int64_t holder_ = kMouse;  // the finger that holds it, or the mouse
    Vec2 value_{};
};

}  // namespace engine
