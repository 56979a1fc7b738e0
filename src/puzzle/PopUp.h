#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

// A popup panel: while it is shown its backdrop dims the board and every 2D collision box is
// off, so nothing behind the panel can be dragged or tapped. The buttons of the screen beneath
// are made unclickable too (drawn dimmed, and out of reach of scripts), and given back when the
// panel is hidden.
class PopUp : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> TransBG;

  protected:
    void on_enable() override;
    void on_disable() override;

  private:
    void SwitchBoxes(bool on);
    void SwitchButtonsBeneath(bool on);
    bool AnotherShown();

    std::vector<engine::Ref<engine::Button>> beneath_;  // the buttons this panel switched off
};
