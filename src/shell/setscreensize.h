#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/sprite.h"

// Fits the main camera so that the visible width equals the width of `rink`.
class setscreensize : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> rink;

  protected:
    void update() override;
};
