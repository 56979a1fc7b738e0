#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

enum class EffectKind { Smoke, Fire, Explosion, Rain, Sparkle };

// One particle as drawn: a soft round blob of `size` world units (rain: a streak along its
// velocity).
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float size = 0;
    Color color{};
};

// How an effect looks and emits. style_of(kind) gives each kind's look: smoke rises grey, fire
// licks up yellow to red, an explosion bursts out once, rain falls in streaks over a wide area.
struct EffectStyle {
    EffectKind kind = EffectKind::Smoke;
    bool looping = true;
    float duration = 1;  // seconds a one-shot effect emits for
    float rate = 12;     // particles per second
    int burst = 0;       // particles all at once when it starts
    float lifetime = 1.5f;
    float start_size = 0.4f, end_size = 1.6f;
    Color start_color = Color::rgb(0x808080, 0.7f), end_color = Color::rgb(0xb0b0b0, 0);
    Vec3 velocity{0, 1.2f, 0};           // in the object's space, world units per second
    float spread = 0.4f;                 // random speed added in every direction, up to this
    Vec3 emit_extent{0.2f, 0.2f, 0.2f};  // half size of the box particles start in
    float gravity = 0;                   // downward pull, world units per second squared
    bool destroy_when_done = false;      // a one-shot effect destroys its object when over
};
EffectStyle style_of(EffectKind kind);

// A particle effect as data: it plays from when it comes on, and its particles at any moment are
// worked out from its age and seed alone, so a headless run and the window see the same ones.
// Particles start around the object (within the style's emit_extent, in its space) and move
// with it.
class Effect : public Component {
  public:
    using registered_as = Effect;  // scene.registry<Effect>(); what is on: render_world(scene)
    Effect() = default;
    explicit Effect(EffectKind kind) : style(style_of(kind)) {}

    EffectStyle style;
    unsigned seed = 1;

    void play();  // (re)starts from age 0
    void stop();  // no new particles; those alive fade out
    bool emitting() const;
    // Emitting, or particles still alive.
    bool alive() const;
    float age() const { return age_; }

    std::vector<Particle> particles() const;

  protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

  private:
    float emission_end() const;
    float age_ = 0;
    float stopped_at_ = -1;  // age when stop() was called, or -1
};

}  // namespace engine
