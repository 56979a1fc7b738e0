#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/picture.h"
#include "platform/core/scene.h"

namespace engine {

// A 2D collision box in its object's x-y plane. `size` and `offset` are in the object's own units
// and turn and scale with it; casts use the box's axis-aligned world bounds. The box takes part
// in casts while it is enabled on an active object: set_enabled(false) switches it off.
class BoxCollider2D : public Component {
  public:
    Vec2 size{1, 1};
    Vec2 offset{};

    // Fits the box to a picture drawn by a SpriteRenderer on the same object (100 px per unit).
    void fit(const Picture& picture);
    Rect world_bounds() const;

  protected:
    void on_enable() override;
    void on_disable() override;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vec2 point{};
    float distance = 0;
};

// The 2D boxes of one scene and the ray casts against them: scene.system<Physics2D>().
class Physics2D : public SceneSystem {
  public:
    explicit Physics2D(Scene&) {}

    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    // The first box the ray meets, going from `origin` along `direction` (any length). A box that
    // contains the origin is hit at distance 0. A zero direction tests the origin alone. Of boxes
    // hit at the same distance the one switched on first wins.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction,
                                        float max_distance = kUnlimited) const;
    // Shorthand for a cast through the scene's physics, none when the scene has no boxes yet.
    static std::optional<RaycastHit2D> raycast(const Scene& scene, Vec2 origin, Vec2 direction,
                                               float max_distance = kUnlimited);

    // The boxes switched on, in the order they were switched on.
    const std::vector<BoxCollider2D*>& boxes() const { return boxes_; }

  private:
    friend class BoxCollider2D;
    std::vector<BoxCollider2D*> boxes_;
};

}  // namespace engine
