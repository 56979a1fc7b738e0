#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace engine {

// The listener: master volume and the pause of every source.
struct AudioListener {
    float volume = 1;
    bool paused = false;
};

// A sound source. Headless keeps the state; the desktop front-end mixes the playing sources.
class AudioSource : public Component {
  public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool play_on_awake = false;

    void play();
    void stop();
    void play_one_shot(const std::string& one_shot_clip, float scale = 1);
    bool is_playing() const { return playing_; }
    // Clips started with play_one_shot that the mixer has not taken yet.
    std::vector<std::pair<std::string, float>> take_one_shots();
    // Counts every start (play or one-shot), so a mixer can see a restart.
    unsigned plays() const { return plays_; }

  protected:
    void on_enable() override;
    void on_disable() override;

  private:
    bool playing_ = false;
    unsigned plays_ = 0;
    std::vector<std::pair<std::string, float>> one_shots_;
};

}  // namespace engine
