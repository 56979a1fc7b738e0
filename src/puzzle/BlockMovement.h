#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/gestures.h"
#include "puzzle/block.h"

// A block picture's drag behaviour: the block follows the finger along its axis within the free
// cells around it, is thrown a little further by a quick flick, snaps to the nearest cell and
// glides there in 0.2 s. The board model takes the new cell at the release; the move is counted,
// recorded for undo and checked against the goal and the hint when the glide ends.
class BlockMovement : public engine::Component {
  public:
    bool isthiscurrHintObj = false;  // the current hint points at this block
    Block thisBlock;                 // the block as the board model holds it
    Block previousBlock;             // as it was before the last released drag
    std::int32_t thisblockId = 0;
    float Left = 0, Right = 0, Up = 0, Down = 0;  // world limits of the current drag
    bool SwipeStart = false;  // a drag is under way (touch-down until the glide has ended)
    bool LerpStart = false;   // the glide to the target cell is under way
    engine::Vec2 startPos{};  // world point of the grid's top-left corner
    engine::Vec2 startMousePos{};
    engine::Vec3 swipeStartPos{};
    engine::Vec3 swipeEndPos{};
    float startMouseTime = 0;
    float speed = 0;
    float LerpStartTime = 0;
    engine::Vec3 currPos{};

    void On_SwipeStart(const engine::Gesture& g);
    void On_Swipe(const engine::Gesture& g);
    void On_SwipeEnd(const engine::Gesture& g);
    // The pointer's world point through the main camera (x and y; z 0).
    engine::Vec3 GetTouchPoint() const;

  protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

  private:
    void SwitchOffBoxOfBlockZero();
    float GameTime() const;

    engine::GestureDetector::Subscription subscription_;  // ends with this component
};
