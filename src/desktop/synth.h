#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

inline constexpr int kSampleRate = 44100;

// A mono clip at kSampleRate, samples in [-1, 1].
struct Clip {
    std::vector<float> samples;
    bool music = false;  // a loop made to repeat seamlessly
};

// The kinds of sound the game's clips are made of, picked from the clip's name.
enum class Sound {
    Click,
    Chime,
    Coin,
    Fail,
    Slide,
    Door,
    Horn,
    Engine,
    Explosion,
    Children,
    Rain,
    Music,
    Generic
};

Sound sound_for(const std::string& clip_name);
// Music loops come in a few tunes; a name always gets the same one.
int tune_for(const std::string& clip_name);
inline constexpr int kTunes = 3;

Clip synthesize(Sound sound, int tune = 0);

// Every sound made once at start-up (no files needed); a clip name maps onto one of them.
class ClipBank {
  public:
    ClipBank();
    const Clip& clip(const std::string& name);

  private:
    std::map<Sound, std::unique_ptr<Clip>> effects_;
    std::vector<std::unique_ptr<Clip>> tunes_;
    std::map<std::string, const Clip*> by_name_;
};

}  // namespace desktop
