/*
 * Works out a particle effect from its age alone: no particle is stored, and particles() computes
 * each living one afresh from the style, the seed and the particle's number. update() advances the
 * age, while play() and stop() only set the marks that the age is measured against. Enabling the
 * effect restarts it and adds it to the render world; disabling it takes it out again.
 */
#include "platform/render/effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_world.h"

namespace engine {

// Each case sets only what differs from the defaults, so a changed default also reaches the kinds
// that do not set that field.
EffectStyle style_of(EffectKind kind) {
    EffectStyle e;  // the defaults are the smoke's
    e.kind = kind;
    switch (kind) {
        case EffectKind::Smoke:
            break;
        case EffectKind::Fire:
            e.rate = 30;
            e.lifetime = 0.8f;
            e.start_size = 0.5f;
            e.end_size = 0.15f;
            e.start_color = Color::rgb(0xffd040, 0.95f);
            e.end_color = Color::rgb(0xd02010, 0);
            e.velocity = {0, 2.2f, 0};
            e.spread = 0.35f;
            e.emit_extent = {0.4f, 0.1f, 0.4f};
            break;
        // The burst gives 40 particles and the rate 12 more (born at 0 to 0.275 s), and the last
        // are gone by 0.3 + 1.2 = 1.5 s, when the object is destroyed.
        case EffectKind::Explosion:
            e.looping = false;
            e.duration = 0.3f;
            e.rate = 40;
            e.burst = 40;
            e.lifetime = 1.2f;
            e.start_size = 0.8f;
            e.end_size = 2.6f;
            e.start_color = Color::rgb(0xfff0a0, 1);
            e.end_color = Color::rgb(0x402818, 0);
            e.velocity = {0, 2, 0};
            e.spread = 6;
            e.emit_extent = {0.3f, 0.3f, 0.3f};
            e.gravity = 3;
            e.destroy_when_done = true;
            break;
        case EffectKind::Sparkle:  // a burst of golden glints, quickly gone (a coin taken)
            // They fly up past a bus's roof: the driver sees them from behind it.
            e.looping = false;
            e.duration = 0.12f;
            e.rate = 60;
            e.burst = 40;
            e.lifetime = 0.9f;
            e.start_size = 0.7f;
            e.end_size = 0.1f;
            e.start_color = Color::rgb(0xfff6c0, 1);
            e.end_color = Color::rgb(0xffc830, 0);
            e.velocity = {0, 6, 0};
            e.spread = 3;
            e.emit_extent = {0.4f, 0.4f, 0.4f};
            e.gravity = 3;
            e.destroy_when_done = true;
            break;
        // About 1500 * 0.7 = 1050 drops are alive at once, and the start velocity carries each
        // about 9.8 units down in its life.
        case EffectKind::Rain:
            e.rate = 1500;
            e.lifetime = 0.7f;
            e.start_size = 0.02f;
            e.end_size = 0.02f;
            e.start_color = Color::rgb(0xd0dcec, 0.6f);
            e.end_color = Color::rgb(0xd0dcec, 0.6f);
            e.velocity = {0, -14, 0};
            e.spread = 0.5f;
            e.emit_extent = {25, 0.5f, 25};
            break;
    }
    return e;
}

// Particles still in flight vanish, since they exist only through the age. A negative stopped_at_
// means not stopped.
void Effect::play() {
    age_ = 0;
    stopped_at_ = -1;
}

// The age runs on, so particles already born live out their time. A second stop() keeps the first
// mark.
void Effect::stop() {
    if (stopped_at_ < 0) stopped_at_ = age_;
}

// The age up to which particles are born: a one-shot effect of 0.3 s stopped at 0.1 s gives 0.1,
// however old it grows.
float Effect::emission_end() const {
    float end = style.looping ? age_ : std::min(style.duration, age_);
    return stopped_at_ >= 0 ? std::min(end, stopped_at_) : end;
}

bool Effect::emitting() const {
    return stopped_at_ < 0 && (style.looping || age_ < style.duration);
}

bool Effect::alive() const {
    return emitting() || age_ < emission_end() + style.lifetime;
}

void Effect::on_enable() {
    play();
    render_world(scene()).add(*this);
}

void Effect::on_disable() {
    // There may be no render world left to leave, so a null is accepted here.
    if (auto* world = scene().find_system<RenderWorld>()) world->remove(*this);
}

void Effect::update() {
    // Read before the age moves, so the object is destroyed only on the update in which the last
    // particle dies, not on each one after it.
    bool was_alive = alive();
    age_ += static_cast<float>(engine().clock().delta_time);
    if (was_alive && !alive() && style.destroy_when_done) scene().destroy(object());
}

namespace {
// A number in [0, 1) fixed by the effect's seed, the particle and which of its numbers it is.
float noise(unsigned seed, std::uint64_t particle, unsigned which) {
    // The low 8 bits hold `which`, so it must stay below 256 or it would run into the particle's
    // number.
    std::uint64_t x = (std::uint64_t(seed) << 40) ^ (particle << 8) ^ which;
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    x ^= x >> 31;
    // Keeps the top 24 bits, as many as a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(x >> 40) / static_cast<float>(1ULL << 24);
}
float signed_noise(unsigned seed, std::uint64_t particle, unsigned which) {
    return noise(seed, particle, which) * 2 - 1;
}
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
}  // namespace

std::vector<Particle> Effect::particles() const {
    std::vector<Particle> out;
    const EffectStyle& st = style;
    // Also guards the division by the lifetime below.
    if (st.lifetime <= 0) return out;
    const SceneObject& o = object();
    Quat turn = o.rotation();
    Vec3 origin = o.position();
    // `n` must be the same for a particle in each frame, or its random numbers would change and it
    // would jump about. Motion is worked out in the object's frame, gravity included, and then
    // turned and moved by the object's present pose, so living particles follow the object.
    auto emit = [&](std::uint64_t n, float born) {
        float t = age_ - born;
        if (t < 0 || t >= st.lifetime) return;
        Vec3 start{signed_noise(seed, n, 0) * st.emit_extent.x,
                   signed_noise(seed, n, 1) * st.emit_extent.y,
                   signed_noise(seed, n, 2) * st.emit_extent.z};
        Vec3 v = st.velocity + Vec3{signed_noise(seed, n, 3), signed_noise(seed, n, 4),
                                    signed_noise(seed, n, 5)} *
                                   st.spread;
        Vec3 local = start + v * t + Vec3{0, -0.5f * st.gravity * t * t, 0};
        Vec3 local_velocity = v + Vec3{0, -st.gravity * t, 0};
        float f = t / st.lifetime;
        out.push_back({origin + turn * local, turn * local_velocity,
                       st.start_size + (st.end_size - st.start_size) * f,
                       mix(st.start_color, st.end_color, f)});
    };
    // The burst is born at age 0; then particle j at j / rate, while the effect emits (a one-shot
    // effect's last one before its duration is over).
    for (int i = 0; i < st.burst; ++i) emit(static_cast<std::uint64_t>(i), 0);
    if (st.rate <= 0) return out;
    float end = emission_end();
    // Starts at the oldest particle that may still live, so the cost depends on rate and lifetime,
    // not on age. For fire at age 2.01, first is floor(1.21 * 30) = 36 and last is 60; number 36,
    // born at 1.2, is past its 0.8 s and emit drops it, which leaves 24.
    auto first =
        static_cast<std::int64_t>(std::max(0.0f, std::floor((age_ - st.lifetime) * st.rate)));
    auto last = static_cast<std::int64_t>(std::floor(end * st.rate));
    for (std::int64_t j = first; j <= last; ++j) {
        float born = static_cast<float>(j) / st.rate;
        // Rounding in the division can put a birth just past the end, so it is checked again here.
        if (born > end || (!st.looping && born >= st.duration)) continue;
        // Numbered after the burst, so the two groups do not share random numbers.
        emit(static_cast<std::uint64_t>(st.burst + j), born);
    }
    return out;
}

}  // namespace engine
