#pragma once

#include "platform/core/component.h"
#include "platform/core/scene.h"

// A prop that sets off an effect where it stands (a blaze, a quake's dust) when the bus's contact
// rules call ShowEffect; the prop itself stays.
class ExtraEffect : public engine::Component {
  public:
    engine::Template effect;

    void ShowEffect();
};
