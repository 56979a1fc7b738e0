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

// F9's demo: content's autoplayer takes the running mission over at whatever point the player left
// it and plays it as a player would, until F9 hands the bus back (or the mission leaves the
// screen).
class DemoMode {
  public:
    DemoMode();
    ~DemoMode();

    // Turns the demo on or off; returns what to tell the player.
    std::string toggle(engine::Engine& engine);
    bool on() const { return player_ != nullptr; }
    // Before each frame while on: the autoplayer's next decision.
    void before_frame(engine::Engine& engine);
    // The banner shown while the demo drives (empty while it is off).
    std::string caption() const;
    static constexpr const char* kBanner = "Demo: the bus drives itself \u2014 F9 to take over";

  private:
    void stop();
    std::unique_ptr<content::AutoPlayer> player_;
    int scene_ = -1;
};

}  // namespace desktop
