#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

// Fits the main camera to the screen every frame so that the visible width equals the width of
// `rink`; on a screen wider than the rink's shape, its height fills the screen instead, so the
// whole rink is seen on every screen shape.
class setscreensize : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> rink;

  protected:
    void update() override;
};
