#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/mesh_renderer.h"

// Arrows painted on a strip that run sideways along it: the texture scrolls at `scrollSpeed`
// texture widths per second of game time.
class MoveArrowOffset : public engine::Component {
  public:
    float scrollSpeed = 0.5f;
    engine::Ref<engine::MeshRenderer> rend;  // its own renderer, taken when it starts

  protected:
    void start() override;
    void update() override;
};
