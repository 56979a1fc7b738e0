#pragma once

#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

class HR_Gameplay;

// The exit check on the player's vehicle: each fixed step a ray from just in front of the
// vehicle looks along the exit row; when the first thing it meets is the exit, the way is clear
// and a tap on the vehicle drives it out and wins the level.
class Raycast : public engine::Component {
  public:
    // Where the ray starts, from the vehicle's own position.
    static constexpr engine::Vec3 kRayOffset{1.7f, -0.35f, 0};

    engine::Ref<HR_Gameplay> gameplay;
    bool win = false;  // the exit row is clear
    engine::Vec3 temppos{};
    engine::Ref<engine::Animator> currentani;
    engine::Ref<engine::SceneObject> Glow;
    engine::Ref<engine::SceneObject> line;
    // The first level says in words what its ghost and arrow show.
    engine::Ref<engine::Text> FirstLevelTip;

    void Animation();
    void NoAnimation();
    void Car_Move();

    // The vehicle has driven out: the level is won once, later taps do nothing.
    bool drivenOut() const { return drivenOut_; }

  protected:
    void fixed_update() override;
    void update() override;

  private:
    void ShowTip();
    bool drivenOut_ = false;
};
