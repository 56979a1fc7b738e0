#pragma once

#include "missions/errand_objects.h"
#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class GameManager;

// The bus shop: the driver walks in, is shown the bus on offer and buys it (1500 coins, when
// there are more than that); the bought bus is the one driven from the next visit to the garage.
class ShopKeeper : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> character;
    engine::Ref<engine::SceneObject> CharacterP;
    engine::Ref<engine::SceneObject> Camera;
    engine::Ref<engine::SceneObject> Cinematic;
    engine::Ref<engine::SceneObject> BusCamera;
    engine::Ref<engine::SceneObject> Bus;
    engine::Ref<engine::SceneObject> Button;
    engine::Ref<engine::SceneObject> Circle;
    engine::Ref<engine::SceneObject> text;
    engine::Ref<GameManager> gamemanager;
    ObjectList ObjectsDisbale;
    engine::Ref<engine::Animator> StartAnimation;

    static constexpr int kPrice = 1500;
    static constexpr int kBusOnSale = 1;

    void on_trigger_enter(engine::Collider& other) override;
    void DisableObjects();
    void EnableButton();
    void buyButton();
    void finish();
};
