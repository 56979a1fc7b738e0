#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

// A popup panel: while it is shown its backdrop dims the board and every 2D collision box is
// off, so nothing behind the panel can be dragged or tapped.
class PopUp : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> TransBG;

  protected:
    void on_enable() override;
    void on_disable() override;

  private:
    void SwitchBoxes(bool on);
};
