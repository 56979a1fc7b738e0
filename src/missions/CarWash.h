#pragma once

#include <memory>

#include "missions/errand_objects.h"
#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/vehicle/vehicle.h"

class GameManager;

// The car wash: the bus drives in, is held on the wash's carrier while the brushes work, the
// driver pays (300 coins, when there are more than that) and drives on. Once per scene.
class CarWash : public engine::Component {
  public:
    engine::Ref<engine::Vehicle> Bus;  // the bus being washed (taken on entry)
    engine::Ref<engine::SceneObject> Camera;
    engine::Ref<engine::SceneObject> Cinematic;
    engine::Ref<engine::SceneObject> BusCamera;
    engine::Ref<engine::SceneObject> Button;
    engine::Ref<GameManager> gamemanager;
    ObjectList ObjectsDisbale;
    ObjectList enableObjectss;
    engine::Ref<engine::Animator> StartAnimation;
    engine::Ref<engine::SceneObject> BusP;
    engine::Ref<engine::SceneObject> thisparent;
    std::shared_ptr<engine::Material> busmaterial;
    engine::Color buscolor{};
    engine::Color defaultcolor{};
    bool check = true;

    static constexpr int kPrice = 300;
    // The name of a bus's paint material: a wash that the scene gives no paint repaints the bus in
    // play through it.
    static constexpr const char* kPaintName = "busmaterial";

    void on_trigger_enter(engine::Collider& other) override;
    void DisableObjects();
    void EnableButton();
    void buyButton();
    void finish();

  protected:
    void start() override;
    void update() override;

  private:
    void take_paint_of_bus_in_play();
};
