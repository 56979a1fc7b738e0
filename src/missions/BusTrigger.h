#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/animator.h"
#include "platform/core/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle.h"

class GameManager;

// On every bus of the gameplay scene: the bus's stop state, shared with boarding, drop-off and the
// errands, and its reactions to what it drives into (BusTrigger_rules.cpp).
class BusTrigger : public engine::Component {
  public:
    // The vehicle controller of the bus whose BusTrigger started last: the driven bus, once the
    // mission's bus is active. The car wash finds the bus through it.
    static engine::Ref<engine::Vehicle> bus;
    static void reset_process_state() { bus = nullptr; }

    engine::Ref<engine::Vehicle> busController;
    engine::Ref<engine::Animator> animator;  // found among the bus's children at start; "opendor"
    engine::Ref<GameManager> gameManager;
    // The door panel of the current stop has been shown and the stop is not finished yet.
    bool stopDone = false;
    engine::Ref<engine::SceneObject> Fire, Smoke;
    std::vector<engine::Ref<engine::SceneObject>> dropObjects;  // children getting off here
    engine::Template explosion;
    engine::Ref<engine::AudioSource> audioSource;
    std::string childrennoise, explosionsound;  // clips

    // Frozen, physics no longer moves the bus (its body is kinematic); released, it drives again.
    void freeze();
    void release();
    bool frozen() const;

    // ---- Contact rules (BusTrigger_rules.cpp) -------------------------------------------------
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    void on_collision_enter(const engine::Collision& collision) override;
    // The tags of the things whose knock the bus answers (its knock rules pick the reaction).
    static bool answers_knock(std::string_view tag);

    // Delayed calls of the rules.
    void LoadLuggage();   // 3 s after a pick stop opened: the bus may leave
    void FinishWash();    // 4.5 s after the wash hurdle
    void MineGameOver();  // 3 s after a mine
    void SMOKEOFF();      // 1 s after a knock

    // Timed sequences of the rules.
    engine::Sequence waitforsometime();  // the ride on a carrier
    engine::Sequence AttachTrailer(double seconds, engine::Ref<engine::SceneObject> brokenBus,
                                   engine::Ref<engine::RigidBody> body);
    engine::Sequence WaitAndPrint(double seconds);  // completion after a pause

  protected:
    void start() override;

  private:
    engine::RigidBody* body() const;
    bool backed_in(const engine::SceneObject& spot) const;

    // Stops the stay rule has already set to go, so each is scheduled once.
    std::vector<engine::Ref<engine::SceneObject>> leavingStops;
};
