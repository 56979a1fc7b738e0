#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// A short side-to-side shake that says "no" to a press or a drag the game refuses. It moves what
// is drawn, never where the object stands: a UI element's rect (its offset, put back after) or a
// sprite's drawn picture (its nudge), so layout, picking and the game's rules never see it. Real
// time, so it also plays while game time stands still.
class Shake : public Component {
  public:
    static constexpr double kSeconds = 0.35;
    static constexpr float kUiPixels = 12;  // reference-canvas pixels
    static constexpr float kWorldUnits = 0.08f;

    // Starts the shake again from its full swing.
    void start_shake();
    bool shaking() const { return left_ > 0; }
    // How far it is drawn from its place now (canvas pixels or world units, along x).
    float swing() const { return swing_; }

    // Shakes `o` (a Shake is added the first time).
    static void play(SceneObject& o);

  protected:
    void update() override;
    void on_disable() override;

  private:
    void apply(float swing);
    double left_ = 0;
    float swing_ = 0;
};

}  // namespace engine
