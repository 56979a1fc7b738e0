/*
 * Declares a trigger-driven component whose public steps play a short scene by switching the
 * references below on and off. It keeps no record of which step ran last, so the order of the
 * calls rests with the callers.
 */
#pragma once

#include <vector>

#include "missions/errand_objects.h"
#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui.h"

class GameManager;

// The school principal: the driver walks in, hears what the principal has to say, takes 500
// coins and is pointed back to the bus.
class Principal : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> character;
    // Where the character is put when the scene begins.
    engine::Ref<engine::SceneObject> CharacterP;
    engine::Ref<engine::SceneObject> Camera;
    engine::Ref<engine::SceneObject> Cinematic;
    engine::Ref<engine::SceneObject> Circle;
    engine::Ref<GameManager> gamemanager;
    engine::Ref<engine::Animator> StartAnimation;
    // Goes off in enableBusPoint as Bus_arrow and Bus_Point come on.
    engine::Ref<engine::SceneObject> Character_arrow;
    engine::Ref<engine::SceneObject> Bus_arrow;
    engine::Ref<engine::SceneObject> Bus_Point;
    engine::Ref<engine::SceneObject> TakeButton;
    engine::Ref<engine::SceneObject> cashimage;
    engine::Ref<engine::SceneObject> typing;
    ObjectList ObjectsDisbale;
    ObjectList EnableObjects;
    // Hidden from DisableObjects until enableBusPoint; empty entries are skipped.
    std::vector<engine::Ref<engine::Image>> disableimage;

    static constexpr int kReward = 500;

    void on_trigger_enter(engine::Collider& other) override;
    void DisableObjects();
    void takecash();
    void enableBusPoint();
    void finish();

  private:
    void show_images(bool shown);
};
