#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class SceneObject;
class Text;
class Vehicle;

// The dashboard display: speedometer and gear of the bus it watches. Full shows its panel; off
// hides it (the component keeps running, so switching back shows current values at once).
class Dashboard : public Component {
  public:
    enum class Mode { Full, Off };

    Ref<Vehicle> vehicle;
    Ref<SceneObject> panel;   // shown in Full, hidden in Off
    Ref<Text> speed_text;     // whole km/h
    Ref<Text> gear_text;      // "R", "N" or the forward gear "1".."5"
    Ref<SceneObject> needle;  // turned from -120° (0 km/h) to +120° (`dial_top` km/h)
    float dial_top = 120;

    void set_mode(Mode m);
    Mode mode() const { return mode_; }

  protected:
    void start() override;
    void update() override;

  private:
    Mode mode_ = Mode::Full;
};

}  // namespace engine
