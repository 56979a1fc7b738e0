#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class SceneObject;

// The driving camera, on the object that carries the Camera. It runs in late_update, after
// everything that moves has moved, and aims at the target's drawn (interpolated) pose.
//
// Chase: behind and above the target, following its heading smoothly; pulled in front of any
// solid thing between the target and the camera, so it never looks out of a wall.
// Cinematic: a slow circle around the target, wider and higher, for cut-ins.
// Look around turns the view about the target; re-centring brings it back behind.
//
// While chasing, the driver picks one of three views: the chase view above; the cab view, from the
// driver's seat (`cab_eye`, in the target's own frame), moving with the body and looking ahead
// over the dashboard; the high view, looking down on the target from high above and a little
// behind, to see the lines of a parking bay. Cinematic overrides all three.
class VehicleCamera : public Component {
  public:
    enum class Mode { Chase, Cinematic };
    enum class View { Chase, Cab, High };
    static constexpr int kViews = 3;

    Mode mode = Mode::Chase;
    View view = View::Chase;
    float chase_distance = 11;  // metres behind the target, along the ground
    float chase_height = 3.5f;  // metres above the target's origin
    float aim_height = 1.2f;    // the point looked at, above the target's origin
    float follow_rate = 4;      // how fast the view swings round behind (1/s)
    float cinematic_turn = 14;  // degrees per second around the target
    float look_rate = 120;      // degrees per second while looking around
    float recentre_rate = 3;    // 1/s

    Vec3 cab_eye{-0.6f, 1.0f, 3.5f};  // the driver's eyes, in the target's frame
    float cab_pitch = 7;              // degrees the cab view looks down
    // The cab's dashboard and wheel stand within an arm's length of the eyes: the camera's near
    // clip comes in while the cab view is on, and goes back to the camera's own after.
    float cab_near_clip = 0.05f;
    float high_height = 22;  // metres above the target's origin
    float high_back = 9;     // metres behind it, along the ground
    float high_ahead = 3;    // the point looked at, ahead of the target

    // Chase, cab, high, then chase again.
    static View next_view(View v);
    void set_view(View v);
    // The view the camera shows now: the chosen one, or none of the three while cinematic.
    bool showing(View v) const { return mode == Mode::Chase && view == v; }

    // Runs before every chase update: game code hands in its choice of distance and height here.
    std::function<void(VehicleCamera&)> before_chase;

    void set_target(SceneObject* target);
    SceneObject* target() const { return target_.get(); }
    void set_mode(Mode m) { mode = m; }

    // -1..1 held input (turns the view left or right about the target while held), and a flag
    // that brings the view back behind the target.
    void look(float direction) { look_input_ = direction; }
    // Turns the view by `degrees` at once (a finger dragged across the screen).
    void turn_view(float degrees);
    void recentre() { recentring_ = true; }
    float look_degrees() const { return look_yaw_; }

  protected:
    void late_update() override;

  private:
    void target_pose(Vec3& position, Quat& rotation) const;
    Vec3 unobstructed(Vec3 aim, Vec3 wanted) const;

    Vec3 cab_pose(Vec3 position, Quat rotation, Quat& looking) const;
    void use_near_clip(bool cab);

    Ref<SceneObject> target_;
    bool snap_ = true;
    float own_near_clip_ = -1;  // the camera's near clip before the cab view took it in
    float yaw_ = 0;             // degrees, the chase heading the view has swung to
    float look_yaw_ = 0;        // degrees, the player's look-around offset
    float look_input_ = 0;
    bool recentring_ = false;
    float orbit_ = 0;  // degrees, cinematic
};

// A rotation that looks along `forward` with the world's up kept up.
Quat look_rotation(Vec3 forward);

}  // namespace engine
