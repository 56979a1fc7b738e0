#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace engine {

// The listener: master volume, the pause of every source, and clips played once without a
// source of their own (a blast, a shout), which the mixer takes as they come.
struct AudioListener {
    float volume = 1;
    bool paused = false;

    void play_once(const std::string& clip, float scale = 1);
    // The clips not yet taken, oldest first. Without a mixer (headless) only the latest
    // kMaxPendingOnce are kept.
    std::vector<std::pair<std::string, float>> take_played_once();
    const std::vector<std::pair<std::string, float>>& pending_once() const { return once_; }
    // Every clip ever played once, taken or not.
    unsigned played_once() const { return played_once_; }

    static constexpr std::size_t kMaxPendingOnce = 64;

  private:
    std::vector<std::pair<std::string, float>> once_;
    unsigned played_once_ = 0;
};

// A sound source. Headless keeps the state; the desktop front-end mixes the playing sources.
class AudioSource : public Component {
  public:
    using registered_as = AudioSource;  // scene.registry<AudioSource>(): the window mixes them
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
