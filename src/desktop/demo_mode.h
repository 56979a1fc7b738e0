#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
}
namespace content {
class AutoPlayer;
}

namespace desktop {

// F9's demo: the autoplayer plays the running mission as a player would, until F9 hands the bus
// back (or the mission leaves the screen).
class DemoMode {
  public:
    DemoMode();
    ~DemoMode();

    // Turns the demo on or off; returns what to tell the player.
    std::string toggle(engine::Engine& engine);
    bool on() const { return player_ != nullptr; }
    // Before each frame while on: the autoplayer's next decision.
    void before_frame(engine::Engine& engine);
    // What the demo is doing, for its caption.
    std::string caption() const;

  private:
    void stop(engine::Engine& engine);
    std::unique_ptr<content::AutoPlayer> player_;
    int scene_ = -1;
};

}  // namespace desktop
