#pragma once

#include "platform/component.h"
#include "platform/scene.h"

// A prop that sets off an effect where it stands (a blaze, a quake's dust) when the bus's contact
// rules call ShowEffect; the prop itself stays.
class ExtraEffect : public engine::Component {
  public:
    engine::Template effect;

    void ShowEffect();
};
