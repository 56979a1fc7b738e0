#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

// A camera that sees less far on a small-memory device, so the city draws faster there.
class SecondaryCamera : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;

    static constexpr int kSmallMemoryMb = 1560;
    static constexpr float kShortRange = 95;

  protected:
    void start() override;
};
