#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "desktop/synth.h"
#include "platform/core/audio.h"
#include "platform/core/ref.h"

namespace engine {
class Engine;
}

namespace desktop {

// Plays the scene's audio sources through SDL audio: each frame the mixer looks at every source
// (clip, volume, loop, playing, restarts, one-shots) and at the listener (volume, pause), and the
// audio thread mixes the voices that result. Without a sound device the game runs silent.
class AudioMixer {
  public:
    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool open(std::string& error);
    bool is_open() const { return device_ != 0; }
    // Main thread, once a frame after the engine's frame.
    void sync(engine::Engine& engine);

    struct VoiceInfo {
        std::string clip;
        bool loop;
        float volume;
        float rate;  // playback speed: the engine's note rises with the bus's speed
    };
    std::vector<VoiceInfo> voices() const;  // what is sounding now (for tests)
    // Mixes `frames` stereo frames (also the audio thread's callback body).
    void mix(float* out, int frames);

  private:
    struct Voice {
        const Clip* clip = nullptr;
        std::string clip_name;
        std::size_t position = 0;
        float volume = 1;  // source volume times the one-shot scale
        float scale = 1;
        bool loop = false;
        bool one_shot = false;
        bool engine_note = false;  // pitched with the bus's speed
        bool weather = false;      // the rain's own loop, while it rains
        float rate = 1;            // playback speed (pitch)
        double cursor = 0;         // position while played at another rate
        const engine::AudioSource* source =
            nullptr;  // identity only; never read on the audio thread
    };
    struct Watched {
        engine::Ref<engine::AudioSource> source;
        unsigned plays = 0;
        bool main_voice_started = false;
    };
    static void callback(void* self, std::uint8_t* stream, int bytes);
    void lock() const;
    void unlock() const;

    ClipBank bank_;
    std::uint32_t device_ = 0;
    std::vector<Voice> voices_;  // shared with the audio thread: lock() around every change
    float master_ = 1;
    float engine_rate_ = 1;
    bool paused_ = false;
    std::map<const engine::AudioSource*, Watched> watched_;
};

}  // namespace desktop
