#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace content {

// On a level list of the menu: each open level's button shows the best stars it was won with
// (its "Stars" text), read from the store every time the list is shown. A level never won, or
// still locked, shows none, and its number keeps the middle of the button.
class LevelStarsShown : public engine::Component {
  public:
    bool parking = false;
    std::vector<engine::Ref<engine::SceneObject>> buttons;  // in level order

  protected:
    void on_enable() override { due_ = true; }
    // The list's locks are set by the operation that shows it, so the stars follow in the frame's
    // update, after it.
    void update() override;

  private:
    bool due_ = true;
};

}  // namespace content
