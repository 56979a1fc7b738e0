/*
 * Sounds are made by arithmetic instead of being loaded: tones and filtered noise are added into a
 * sample buffer, which is then scaled to a fixed peak. A clip name is matched against word lists
 * to choose a kind of sound, and music names are also hashed to choose a tune. ClipBank builds
 * every clip when it is constructed and afterwards only looks names up, so a request costs no
 * synthesis. The noise starts from the same seed for each clip, which makes the results
 * repeatable.
 */
#include "desktop/synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace desktop {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;

std::string lower(const std::string& s) {
    std::string out = s;
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool has_any(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return name.find(w) != std::string::npos; });
}

// Fractions of a sample are cut off, so a length never comes out longer than asked.
std::size_t frames(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 and -9 about 261.6, which
// is C4.
float note_hz(int semitones_from_a4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitones_from_a4) / 12.0f);
}

// A tone with a quick attack and an exponential decay, added into `out` at `start`.
void tone(std::vector<float>& out, std::size_t start, double seconds, float hz, float gain,
          float decay, bool triangle = false) {
    const std::size_t n = frames(seconds);
    // The buffer must already have its full size: a note that runs past the end is cut off, not
    // extended.
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float phase = std::fmod(t * hz, 1.0f);
        // The triangle goes from 1 at phase 0 to -1 at phase 0.5 and back. Because it starts at
        // its top, the 4 ms attack is what keeps the note from opening with a click.
        float wave = triangle ? 4 * std::abs(phase - 0.5f) - 1 : std::sin(kTwoPi * phase);
        float attack = std::min(1.0f, t / 0.004f);
        // Added, not assigned, so notes may overlap. The decay is a rate per second: with 5, a
        // note is down to about 37% after 0.2 s.
        out[start + i] += wave * gain * attack * std::exp(-t * decay);
    }
}

void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent buffer stays as it is, which avoids a division by zero. Otherwise one factor scales
    // all samples: a loudest value of 1.5 and a peak of 0.6 give 0.4.
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

// A small deterministic noise source for the clicks and slides.
struct Noise {
    unsigned state = 22222u;
    float next() {
        // The unsigned product wraps around by design. The top 24 bits divided by 2^23 cover 0 to
        // just under 2, so the result lies from -1 up to, but not including, 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

Clip music(int tune) {
    // Four chords of two seconds each, arpeggiated in eighths over a soft bass: an 8 s loop
    // whose notes all end inside it, so the repeat has no seam.
    static const std::array<std::array<int, 4>, kTunes> progressions = {{
        {0, -4, -7, -2},  // I vi IV V flavour around C
        {0, 5, -3, 2},
        {-2, 3, 0, -5},
    }};
    static const std::array<int, 3> triad = {0, 4, 7};
    const int root = -9 + tune * 2;  // C4 and a step or two up
    Clip c;
    c.music = true;
    c.samples.assign(frames(8.0), 0.0f);
    const double beat = 0.25;
    for (int chord = 0; chord < 4; ++chord) {
        // The tune is used as an index without a check; synthesize clamps it first. Tune 1 has
        // root -7, so its second chord, 5, starts from -2, the G below A4.
        int base =
            root + progressions[static_cast<std::size_t>(tune)][static_cast<std::size_t>(chord)];
        std::size_t at = frames(chord * 2.0);
        tone(c.samples, at, 1.9, note_hz(base - 24), 0.35f, 1.2f, true);
        for (int step = 0; step < 8; ++step) {
            // The steps run up the triad twice and finish an octave higher: 0, 4, 7, 0, 4, 7, 12,
            // 16. Each note lasts 0.4 s against a step of 0.25, so neighbours overlap.
            int n = base + triad[static_cast<std::size_t>(step % 3)] + (step >= 6 ? 12 : 0);
            tone(c.samples, at + frames(step * beat), beat * 1.6, note_hz(n), 0.22f, 5.0f);
        }
    }
    normalise(c.samples, 0.5f);
    return c;
}
}  // namespace

// The first matching list wins, and words match anywhere in the name, so the order matters:
// "door_close" contains "lose" but is a door because doors are tested before failures. Very short
// words such as "ui" are best kept late. A name that matches nothing gets the generic sound.
Sound sound_for(const std::string& clip_name) {
    std::string n = lower(clip_name);
    if (has_any(n, {"music", "loop", "theme", "bgm", "song", "intro", "soundtrack", "bg"}))
        return Sound::Music;
    if (has_any(n, {"horn", "honk"})) return Sound::Horn;
    if (has_any(n, {"explo", "blast", "boom", "blow"})) return Sound::Explosion;
    if (has_any(n, {"child", "kid", "student", "crowd", "people"})) return Sound::Children;
    if (has_any(n, {"rain", "storm", "weather"})) return Sound::Rain;
    if (has_any(n, {"engine", "motor", "idle"})) return Sound::Engine;
    if (has_any(n, {"door"})) return Sound::Door;
    if (has_any(n, {"coin", "cash", "money", "buy", "purchase", "unlock"})) return Sound::Coin;
    if (has_any(n, {"fail", "lose", "lost", "wrong", "error", "hit", "crash", "bump"}))
        return Sound::Fail;
    if (has_any(n, {"win", "complete", "success", "clear", "star", "reward", "chime", "done"}))
        return Sound::Chime;
    if (has_any(n, {"slide", "move", "block", "drag", "swipe", "whoosh"})) return Sound::Slide;
    if (has_any(n, {"click", "button", "btn", "tap", "select", "press", "ui"})) return Sound::Click;
    return Sound::Generic;
}

int tune_for(const std::string& clip_name) {
    // FNV-1a over the name exactly as written, so the same name gives the same tune on every run.
    // Unlike in sound_for, upper and lower case count as different.
    unsigned h = 2166136261u;
    for (unsigned char c : clip_name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h % kTunes);
}

Clip synthesize(Sound sound, int tune) {
    Clip c;
    Noise noise;
    switch (sound) {
        case Sound::Music:
            // Returns early because music has its own, lower peak of 0.5 against 0.6 for the other
            // sounds.
            return music(std::clamp(tune, 0, kTunes - 1));
        case Sound::Click:
            c.samples.assign(frames(0.06), 0.0f);
            tone(c.samples, 0, 0.06, 1800, 0.6f, 90);
            // A burst of noise over the first 10 ms, fading to nothing in a straight line, gives
            // the tone a hard edge.
            for (std::size_t i = 0; i < frames(0.01); ++i)
                c.samples[i] += noise.next() * 0.3f * (1 - static_cast<float>(i) / frames(0.01));
            break;
        case Sound::Chime:
            c.samples.assign(frames(0.9), 0.0f);
            tone(c.samples, 0, 0.9, note_hz(3), 0.5f, 4);               // C5
            // The notes enter 0.12 s apart and their lengths shrink to match, so all three end
            // with the clip at 0.9 s.
            tone(c.samples, frames(0.12), 0.78, note_hz(7), 0.5f, 4);   // E5
            tone(c.samples, frames(0.24), 0.66, note_hz(10), 0.5f, 4);  // G5
            break;
        case Sound::Coin:
            c.samples.assign(frames(0.35), 0.0f);
            tone(c.samples, 0, 0.08, note_hz(14), 0.5f, 20);
            tone(c.samples, frames(0.07), 0.28, note_hz(19), 0.5f, 9);
            break;
        case Sound::Fail:
            c.samples.assign(frames(0.7), 0.0f);
            tone(c.samples, 0, 0.3, note_hz(-5), 0.5f, 5, true);
            tone(c.samples, frames(0.25), 0.45, note_hz(-9), 0.5f, 4, true);
            break;
        case Sound::Slide: {
            c.samples.assign(frames(0.16), 0.0f);
            float low = 0;
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                low += (noise.next() - low) * 0.08f;  // low-passed noise: a soft swish
                float t = static_cast<float>(i) / static_cast<float>(c.samples.size());
                // Half a sine wave over the clip fades the swish in from zero and out again, so
                // neither end clicks.
                c.samples[i] = low * std::sin(std::numbers::pi_v<float> * t);
            }
            break;
        }
        case Sound::Door:
            c.samples.assign(frames(0.45), 0.0f);
            tone(c.samples, 0, 0.45, 180, 0.5f, 6, true);
            tone(c.samples, frames(0.05), 0.4, 240, 0.3f, 8, true);
            break;
        case Sound::Horn: {
            // A held note that loops without a seam: two reedy tones a third apart, both whole
            // numbers of cycles in the clip's 0.4 s, with a slow beat between their overtones.
            c.music = true;
            c.samples.assign(frames(0.4), 0.0f);
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                const float t = static_cast<float>(i) / kSampleRate;
                float v = 0;
                // 330 Hz makes 132 cycles in 0.4 s and 415 Hz makes 166, and the overtones are
                // whole multiples of these. A new pitch or length has to keep the products whole,
                // or the loop will click.
                for (float hz : {330.0f, 415.0f})
                    for (int k = 1; k <= 5; ++k)
                        v += std::sin(kTwoPi * hz * static_cast<float>(k) * t) /
                             static_cast<float>(k * k);
                c.samples[i] = v;
            }
            break;
        }
        case Sound::Engine:
            // One second that loops: a low hum whose cycles fit the second exactly.
            c.music = true;
            c.samples.assign(frames(1.0), 0.0f);
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                float t = static_cast<float>(i) / kSampleRate;
                c.samples[i] = 0.3f * std::sin(kTwoPi * 55 * t) +
                               0.15f * std::sin(kTwoPi * 110 * t) +
                               0.05f * std::sin(kTwoPi * 165 * t);
            }
            break;
        case Sound::Explosion: {
            // A thump under a burst of noise that darkens as it dies away.
            c.samples.assign(frames(1.6), 0.0f);
            tone(c.samples, 0, 0.6, 48, 0.9f, 4);
            float low = 0;
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                float t = static_cast<float>(i) / kSampleRate;
                // The filter lets through less as time goes on: the factor falls from 0.52 at the
                // start to about 0.045 after one second, so high frequencies go first.
                float cut = 0.5f * std::exp(-t * 3) + 0.02f;
                low += (noise.next() - low) * cut;
                c.samples[i] += low * std::exp(-t * 2.2f) * 1.4f;
            }
            break;
        }
        case Sound::Children: {
            // Chatter: short rising and falling syllables at children's pitches, overlapping.
            c.samples.assign(frames(1.4), 0.0f);
            for (int k = 0; k < 12; ++k) {
                // One syllable about every 0.1 s, shifted by up to 0.03 s either way. The first
                // can come out before zero, which the maximum below prevents. Start, pitch and
                // length draw from one noise stream, so changing the order of these lines changes
                // the sound.
                float at = 0.1f * static_cast<float>(k) + 0.03f * noise.next();
                float hz = 420 + 160 * (noise.next() + 1);
                std::size_t start = frames(std::max(0.0f, at));
                std::size_t n = frames(0.09 + 0.04 * (noise.next() + 1));
                for (std::size_t i = 0; i < n && start + i < c.samples.size(); ++i) {
                    float t = static_cast<float>(i) / static_cast<float>(n);
                    // The pitch factor rises by a quarter towards the middle and comes back, while
                    // the volume follows the same half sine and is zero at the start.
                    float f = hz * (1 + 0.25f * std::sin(kPi * t));
                    c.samples[start + i] +=
                        0.25f * std::sin(kTwoPi * f * static_cast<float>(i) / kSampleRate) *
                        std::sin(kPi * t);
                }
            }
            break;
        }
        case Sound::Rain: {
            // Two seconds of soft hiss with scattered drops that loop without a seam.
            c.music = true;
            c.samples.assign(frames(2.0), 0.0f);
            float low = 0;
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                low += (noise.next() - low) * 0.3f;
                c.samples[i] = low * 0.5f;
            }
            for (int k = 0; k < 40; ++k) {
                // Drops start at least 400 samples before the end and last 300, so the inner loop
                // stays inside the buffer without a check of its own.
                std::size_t at = static_cast<std::size_t>(
                    (noise.next() + 1) / 2 * static_cast<float>(c.samples.size() - 400));
                for (std::size_t i = 0; i < 300; ++i)
                    c.samples[at + i] +=
                        noise.next() * 0.4f * std::exp(-static_cast<float>(i) / 60);
            }
            break;
        }
        case Sound::Generic:
            c.samples.assign(frames(0.2), 0.0f);
            tone(c.samples, 0, 0.2, note_hz(0), 0.5f, 16);
            tone(c.samples, 0, 0.2, note_hz(12), 0.2f, 20);
            break;
    }
    // The gains above therefore set only the balance within a clip; the loudest sample ends at 0.6
    // whatever they add up to.
    normalise(c.samples, 0.6f);
    return c;
}

ClipBank::ClipBank() {
    // Every kind that sound_for can return, except music, has to be in this list, because clip
    // looks it up with at, which throws for a missing one.
    for (Sound s : {Sound::Click, Sound::Chime, Sound::Coin, Sound::Fail, Sound::Slide, Sound::Door,
                    Sound::Horn, Sound::Engine, Sound::Explosion, Sound::Children, Sound::Rain,
                    Sound::Generic})
        effects_[s] = std::make_unique<Clip>(synthesize(s));
    for (int t = 0; t < kTunes; ++t)
        tunes_.push_back(std::make_unique<Clip>(synthesize(Sound::Music, t)));
}

// Names are remembered as given, so the word search and the hash run once per name. Many names can
// share one clip, and the reference stays valid as long as the bank lives.
const Clip& ClipBank::clip(const std::string& name) {
    if (auto it = by_name_.find(name); it != by_name_.end()) return *it->second;
    Sound s = sound_for(name);
    const Clip* c = s == Sound::Music ? tunes_[static_cast<std::size_t>(tune_for(name))].get()
                                      : effects_.at(s).get();
    by_name_[name] = c;
    return *c;
}

}  // namespace desktop
