#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

// The Undo button's look follows what it can do: its own colour while there is a move to take
// back, greyed while there is none (a fresh board, every move undone, the car gone). It still
// answers a press either way: with nothing to undo the press changes nothing.
class UndoButtonLook : public engine::Component {
  public:
    static constexpr engine::Color kGreyed{0.33f, 0.37f, 0.43f, 1};
    static constexpr engine::Color kGreyedLabel{0.62f, 0.66f, 0.72f, 1};

  protected:
    void awake() override;
    void update() override;

  private:
    void show(bool available);
    engine::Color face_{}, label_{};
    int shown_ = -1;  // 1 available, 0 greyed, -1 not yet drawn
};
