#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/vehicle/vehicle.h"

class GameManager;

// The knocks of a vehicle that carries this besides or instead of the bus's contact rules: each
// one counted as a hit (a cone only warns) and named to the driver in its own words.
class carsCollider : public engine::Component {
  public:
    engine::Ref<engine::Vehicle> busController;  // its own vehicle, taken when it starts
    engine::Ref<GameManager> gameManager;

    void on_collision_enter(const engine::Collision& collision) override;

  protected:
    void start() override;
};
