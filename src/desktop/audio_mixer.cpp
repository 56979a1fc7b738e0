/*
 * Turns the state of the scene's audio sources into a list of voices and mixes them into stereo
 * float samples. Once a frame the main thread compares each source with what it remembers of it,
 * gathers new voices without the lock, then takes the device lock to drop, update and add voices.
 * SDL's audio thread runs the mix over the same list, moving the play positions but leaving the
 * list's length alone. Without a device the locks do nothing and the bookkeeping still runs.
 */
#include "desktop/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/effect.h"
#include "platform/render/render_world.h"
#include "platform/vehicle/vehicle.h"

namespace desktop {

// Closing the device ends the callbacks before the voices and clips they read are destroyed.
AudioMixer::~AudioMixer() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioMixer::open(std::string& error) {
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioMixer::callback;
    want.userdata = this;
    // The 0 for allowed changes makes SDL convert to the device's own format, so the callback gets
    // the float stereo layout asked for. The device opens paused, and sound starts with the
    // unpause below.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Holds off SDL's callback while the main thread touches the voices.
void AudioMixer::lock() const {
    if (device_) SDL_LockAudioDevice(device_);
}
void AudioMixer::unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

// A stereo frame takes 8 bytes, so a buffer of 8192 bytes is 1024 frames.
void AudioMixer::callback(void* self, std::uint8_t* stream, int bytes) {
    static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream),
                                        bytes / static_cast<int>(2 * sizeof(float)));
}

// Takes no lock itself, since SDL already holds the device lock around the callback. The buffer is
// cleared first because voices are added into it; when paused that leaves silence and the
// positions stay where they were.
void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    if (paused_) return;
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        if (s.empty()) continue;
        if (v.rate == 1) {
            for (int i = 0; i < frames && v.position < s.size(); ++i) {
                float sample = s[v.position] * v.volume * master_;
                out[2 * i] += sample;
                out[2 * i + 1] += sample;
                // A looping voice goes back to the start. Any other stays at the clip's size,
                // which is how the main thread knows it has finished.
                if (++v.position >= s.size() && v.loop) v.position = 0;
            }
            v.cursor = static_cast<double>(v.position);
            continue;
        }
        // Another pitch: read the clip faster or slower, between samples.
        const double size = static_cast<double>(s.size());
        for (int i = 0; i < frames && v.cursor < size; ++i) {
            auto at = static_cast<std::size_t>(v.cursor);
            float frac = static_cast<float>(v.cursor - static_cast<double>(at));
            // Past the last sample a loop blends into the first one, and a single play holds the
            // last. At cursor 3.5 the result lies halfway between samples 3 and 4.
            float next = s[at + 1 < s.size() ? at + 1 : (v.loop ? 0 : at)];
            float sample = (s[at] + (next - s[at]) * frac) * v.volume * master_;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
            v.cursor += v.rate;
            // Subtracting the size keeps the fraction, so the loop has no jump: with 100 samples,
            // 99.5 plus a rate of 1.5 gives 101, which becomes 1.
            if (v.cursor >= size && v.loop) v.cursor -= size;
        }
        // The cursor can step past the end, so the position is capped at the size to read as
        // finished.
        v.position = std::min(s.size(), static_cast<std::size_t>(v.cursor));
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Finished voices are dropped on the main thread, where the list is changed.
}

// Finished voices can linger until the next sync, so they are left out here.
std::vector<AudioMixer::VoiceInfo> AudioMixer::voices() const {
    lock();
    std::vector<VoiceInfo> out;
    for (const Voice& v : voices_)
        if (v.loop || v.position < v.clip->samples.size())
            out.push_back({v.clip_name, v.loop, v.volume, v.rate});
    unlock();
    return out;
}

void AudioMixer::sync(engine::Engine& engine) {
    // Every frame: the scene's registry, not a walk over all its objects.
    std::vector<engine::AudioSource*> sources;
    if (engine.has_scene()) sources = engine.scene().registry<engine::AudioSource>().items();

    std::vector<Voice> started;
    std::map<const engine::AudioSource*, bool> keep_main;  // source -> its main voice plays on
    std::map<const engine::AudioSource*, bool> restart;
    std::map<const engine::AudioSource*, Watched> still;
    for (engine::AudioSource* src : sources) {
        Watched w;
        // Entries are keyed by address, and a new source may get the address of a destroyed one.
        // The old record is used only if its reference still leads to this source.
        if (auto it = watched_.find(src); it != watched_.end() && it->second.source.get() == src)
            w = it->second;
        else
            w.source = src;
        auto shots = src->take_one_shots();
        bool live = src->is_active_and_enabled();
        // One-shots count as plays too, so they are taken off. If the count went from 5 to 8 with
        // 2 one-shots, the main clip was restarted once.
        unsigned restarts = src->plays() - w.plays - static_cast<unsigned>(shots.size());
        w.plays = src->plays();
        if (live) {
            for (auto& [name, scale] : shots) {
                Voice v;
                // The voice keeps a pointer into the bank, so a clip must stay at its address
                // while a voice plays it.
                v.clip = &bank_.clip(name);
                v.clip_name = name;
                v.scale = scale;
                v.volume = scale * src->volume;
                v.one_shot = true;
                v.source = src;
                started.push_back(v);
            }
        }
        bool playing = live && src->is_playing() && !src->clip.empty();
        if (playing && (!w.main_voice_started || restarts > 0)) {
            restart[src] = true;
            Voice v;
            v.clip = &bank_.clip(src->clip);
            v.clip_name = src->clip;
            v.volume = src->volume;
            v.loop = src->loop;
            v.source = src;
            started.push_back(v);
            w.main_voice_started = true;
        }
        // Forgetting the main voice makes it start again from the beginning once the source plays.
        if (!playing) w.main_voice_started = false;
        keep_main[src] = playing;
        still[src] = w;
    }
    // From here a source missing from the map is one that has left the scene, which the clean-up
    // below relies on.
    watched_ = std::move(still);
    for (auto& [name, scale] : engine.audio().take_played_once()) {
        Voice v;
        v.clip = &bank_.clip(name);
        v.clip_name = name;
        v.scale = scale;
        v.volume = scale;
        v.one_shot = true;  // no source: it plays to its end whatever happens to the scene
        started.push_back(v);
    }

    // The engine's note rises with the speed of the bus the camera watches (the nearest one).
    float rate = 1;
    bool raining = false;
    if (engine.has_scene()) {
        engine::Scene& scene = engine.scene();
        if (const engine::Camera* cam = engine::main_camera(scene)) {
            const engine::Vehicle* nearest = nullptr;
            float best = 1e9f;
            for (const engine::Vehicle* v : scene.registry<engine::Vehicle>()) {
                if (!v->is_active_and_enabled()) continue;
                float d =
                    engine::squared_distance(v->object().position(), cam->object().position());
                if (d < best) {
                    best = d;
                    nearest = v;
                }
            }
            // A standing bus gives 0.8, 45 km/h gives 1.8, and the top of 2.6 is reached at 81
            // km/h.
            if (nearest) rate = std::clamp(0.8f + nearest->speed_kmh() / 45.0f, 0.8f, 2.6f);
        }
        if (const auto* world = scene.find_system<engine::RenderWorld>())
            for (const engine::Effect* fx : world->effects())
                if (fx->style.kind == engine::EffectKind::Rain && fx->emitting()) raining = true;
    }
    for (Voice& v : started) v.engine_note = sound_for(v.clip_name) == Sound::Engine;

    lock();
    engine_rate_ = rate;
    const bool rain_playing =
        std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.weather; });
    if (raining && !rain_playing) {
        Voice v;
        v.clip = &bank_.clip("rain");
        v.clip_name = "rain";
        v.volume = v.scale = 0.35f;
        v.loop = true;
        v.weather = true;
        voices_.push_back(v);
    }
    if (!raining) std::erase_if(voices_, [](const Voice& v) { return v.weather; });
    master_ = std::clamp(engine.audio().volume, 0.0f, 1.0f);
    paused_ = engine.audio().paused;
    // Runs before the new voices are added. A restarted source's old main voice is dropped here,
    // and the same test would drop its replacement if that were already in the list.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.weather) return false;
        if (!v.source) return v.position >= v.clip->samples.size();
        auto it = watched_.find(v.source);
        if (it == watched_.end()) return true;  // its source is gone
        if (!v.loop && v.position >= v.clip->samples.size()) return true;
        if (!v.one_shot && (!keep_main[v.source] || restart.count(v.source))) return true;
        return false;
    });
    for (Voice& v : voices_) {
        if (!v.source) continue;
        // The lookup can't fail, as voices whose source is not in the map were erased just above.
        const engine::AudioSource* src = watched_.at(v.source).source.get();
        if (!src) continue;
        v.volume = v.scale * src->volume;
        if (!v.one_shot) v.loop = src->loop;
    }
    // Added before the pitch pass, so a new engine voice has the right rate from its first mixed
    // sample.
    voices_.insert(voices_.end(), started.begin(), started.end());
    for (Voice& v : voices_) {
        if (!v.engine_note) continue;
        // At rate 1 the mix advances the position, so the cursor takes it over before the rate
        // changes, or the note could jump.
        if (v.rate == 1) v.cursor = static_cast<double>(v.position);
        v.rate = engine_rate_;
    }
    unlock();
}

}  // namespace desktop
