/*
 * Turns the render world's effect particles and lamp halos into plain triangle vertices, six to a
 * quad, with no index buffer. Both builders take the camera's axes from the view matrix, size a
 * quad by two half extents and hand it to one shared helper. Particles go to one of two lists by
 * the kind of their effect. The particle pass empties both lists while the halo pass only appends,
 * so with a shared glowing list the particles must come first.
 */
#include "world_draw/particle_quads.h"

#include <algorithm>

#include "platform/core/glm_bridge.h"
#include "platform/render/effect.h"
#include "platform/render/halo.h"
#include "platform/render/render_world.h"

namespace world_draw {

namespace {

// A quad facing the camera as two triangles, centred at `at` with half extents `a` and `b`.
void push_quad(std::vector<ParticleVertex>& out, glm::vec3 at, glm::vec3 a, glm::vec3 b,
               float shape, const engine::Color& c) {
    auto v = [&](glm::vec3 q, float u, float w) {
        out.push_back({q.x, q.y, q.z, u, w, shape, c.r, c.g, c.b, c.a});
    };
    // Two corners on the diagonal are written twice, once for each triangle.
    v(at - a - b, 0, 0);
    v(at + a - b, 1, 0);
    v(at + a + b, 1, 1);
    v(at - a - b, 0, 0);
    v(at + a + b, 1, 1);
    v(at - a + b, 0, 1);
}

}  // namespace

int particle_quads(const engine::RenderWorld& world, const glm::mat4& view, glm::vec3 eye,
                   std::vector<ParticleVertex>& blended, std::vector<ParticleVertex>& glowing) {
    blended.clear();
    glowing.clear();
    // The camera's right and up in the world: round particles face the camera.
    glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    // glm indexes by column first, so these pick the rows of the view's rotation, which are the
    // camera's axes in world space.
    glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    int made = 0;
    for (const engine::Effect* fx : world.effects()) {
        const engine::EffectKind kind = fx->style.kind;
        // Sparkles add light too, like fire and explosions.
        bool glow = kind == engine::EffectKind::Fire || kind == engine::EffectKind::Explosion ||
                    kind == engine::EffectKind::Sparkle;
        bool streak = kind == engine::EffectKind::Rain;
        auto& out = glow ? glowing : blended;
        for (const engine::Particle& p : fx->particles()) {
            glm::vec3 at = engine::to_glm(p.position);
            glm::vec3 a, b;  // half extents of the quad
            float fade = 1;
            if (streak) {
                glm::vec3 along = engine::to_glm(p.velocity) * 0.035f;
                // The tiny upward nudge keeps a motionless drop from normalizing a zero vector.
                // The cross product is not normalized, so a streak seen nearly end on gets
                // thinner.
                glm::vec3 side = glm::cross(glm::normalize(along + glm::vec3(0, 1e-6f, 0)),
                                            glm::normalize(at - eye));
                // A few metres from the eye a drop is drawn a little thicker and longer (a
                // player sees streaks there); right at the eye it fades, not to smear the view.
                const float d = glm::length(at - eye);
                // At 6 from the eye this is 0.5: the streak is 1.4 times as wide and 1.25 times as
                // long. From 12 on it is 0.
                const float near = std::clamp(1 - d / 12, 0.0f, 1.0f);
                a = side * (std::max(p.size, 0.01f) * (1 + 0.8f * near));
                b = along * (1 + 0.5f * near);
                // Gone at 1 or nearer, half at 2, full from 3 on.
                fade = std::clamp((d - 1.0f) / 2.0f, 0.0f, 1.0f);
            } else {
                a = right * (p.size / 2);
                b = up * (p.size / 2);
            }
            const float s = streak ? 1.0f : kind == engine::EffectKind::Sparkle ? 2.0f : 0.0f;
            engine::Color c = p.color;
            c.a *= fade;
            push_quad(out, at, a, b, s, c);
            ++made;
        }
    }
    return made;
}

int halo_quads(const engine::RenderWorld& world, const glm::mat4& view, glm::vec3 eye,
               float strength, float reach, std::vector<ParticleVertex>& glowing) {
    if (strength <= 0) return 0;
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    int made = 0;
    for (const engine::Halo* h : world.halos()) {
        const glm::vec3 light = engine::to_glm(h->object().position());
        const glm::vec3 to_eye = eye - light;
        const float d = glm::length(to_eye);
        if (d > reach) continue;
        const float seen = h->seen_from(engine::from_glm(eye)) * strength;
        if (seen <= 0.01f) continue;
        // The shift is 0.3, or half the way when the eye is nearer than 0.6, so the halo can't
        // pass the eye. The floor on the divisor avoids dividing by zero when the eye is at the
        // light.
        const glm::vec3 at = light + to_eye * (std::min(0.3f, d * 0.5f) / std::max(d, 1e-3f));
        const glm::vec3 a = right * (h->size / 2), b = up * (h->size / 2);
        engine::Color c = h->color;
        c.a *= 0.45f * seen;
        push_quad(glowing, at, a, b, 0, c);
        ++made;
    }
    return made;
}

}  // namespace world_draw
