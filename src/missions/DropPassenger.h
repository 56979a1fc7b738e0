#pragma once

#include <vector>

#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

class GameManager;

// A child getting off at a drop stop: once the drop-off door is open it walks the stop's four
// points; the one marked `lastone` ends the drop-off.
class DropPassenger : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;              // "walk"
    engine::Ref<GameManager> gameManager;                // found by the tag "GameManager" at start
    engine::Ref<engine::SceneObject> waypointContainer;  // its children: the four points
    std::vector<engine::Vec3> points = std::vector<engine::Vec3>(4);
    bool gameStart = false;
    bool lastone = false;
    int w = 0;

    void GameOn();

    static constexpr float kArrival = 0.15f;
    static constexpr float kSpeed = 1;

  protected:
    void start() override;
    void on_enable() override;
    void update() override;

  private:
    void read_points();
    bool walkedOff = false;  // reached its last point; activated again, it walks the path anew
    // What it rides in until it gets off (the bus): once out of the door it walks on the ground,
    // wherever the bus goes; for another drop stop it is back aboard.
    engine::Ref<engine::SceneObject> aboard_;
};
