#pragma once

#include <vector>

#include "platform/core/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

class GameManager;

// A child waiting at a pick stop. While the boarding door is open it walks the path to the door
// of the selected bus (one path per bus index); the one marked `lastone` closes the door.
class passengerMove : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;  // "walk"; looked up on the child at start
    engine::Ref<GameManager> gameManager;
    // One boarding path per bus index; a path's children are its points in walking order.
    std::vector<engine::Ref<engine::SceneObject>> waypointContainer;
    engine::Ref<engine::SceneObject> tempwaypoint;  // the path of the selected bus
    std::vector<engine::Vec3> points = std::vector<engine::Vec3>(4);
    bool gameStart = false;
    bool lastone = false;
    int w = 0;        // the point walked to
    float speed = 1;  // metres per second

    void GameOn();

    static constexpr float kArrival = 0.5f;

  protected:
    void start() override;
    void update() override;

  private:
    void read_points();
};
