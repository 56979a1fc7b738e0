/*
 * Keeps the state and requests that a mixer reads; no sound is produced here. Start counters only
 * go up, while taking the queued clips empties their list.
 */
#include "platform/core/audio.h"

#include <utility>

namespace engine {

void AudioListener::play_once(const std::string& clip, float scale) {
    ++played_once_;
    // An empty name still counts as played but is not queued.
    if (clip.empty()) return;
    if (once_.size() >= kMaxPendingOnce) once_.erase(once_.begin());
    once_.emplace_back(clip, scale);
}

std::vector<std::pair<std::string, float>> AudioListener::take_played_once() {
    return std::exchange(once_, {});
}

void AudioSource::play() {
    playing_ = true;
    ++plays_;
}

void AudioSource::stop() {
    playing_ = false;
}

void AudioSource::play_one_shot(const std::string& one_shot_clip, float scale) {
    one_shots_.emplace_back(one_shot_clip, scale);
    ++plays_;
}

std::vector<std::pair<std::string, float>> AudioSource::take_one_shots() {
    return std::exchange(one_shots_, {});
}

void AudioSource::on_enable() {
    if (play_on_awake) play();
}

void AudioSource::on_disable() {
    // One-shots already queued are left for the mixer.
    playing_ = false;
}

}  // namespace engine
