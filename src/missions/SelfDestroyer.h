#pragma once

#include "platform/core/component.h"

// An effect copy (a sparkle, a blast) that clears itself away 3.5 s after it appears.
class SelfDestroyer : public engine::Component {
  public:
    static constexpr double kLifetime = 3.5;

  protected:
    void start() override;
};
