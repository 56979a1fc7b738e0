/*
 * Swings an object's drawn place sideways along a fading sine: play starts the countdown, update
 * turns the time left into a swing, and apply adds it to the rect or sprite.
 */
#include "platform/ui/shake.h"

#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

namespace engine {

void Shake::play(SceneObject& o) {
    Shake* s = o.get<Shake>();
    if (!s) s = &o.add<Shake>();
    s->start_shake();
}

void Shake::start_shake() {
    left_ = kSeconds;
}

void Shake::update() {
    if (left_ <= 0) return;
    left_ -= engine().clock().unscaled_delta_time;
    if (left_ <= 0) {
        apply(0);
        return;
    }
    // Three swings, each smaller than the one before.
    const double done = 1 - left_ / kSeconds;
    // At done = 1/12 the sine peaks at 1 and the fade is 11/12, so a UI element stands 11 pixels
    // off.
    const double wave = std::sin(done * 3 * 2 * std::numbers::pi) * (1 - done);
    const float reach = object().get<UiRect>() ? kUiPixels : kWorldUnits;
    apply(static_cast<float>(wave) * reach);
}

void Shake::on_disable() {
    left_ = 0;
    apply(0);
}

void Shake::apply(float swing) {
    // Adding just the difference keeps other changes to the offset, and apply(0) takes the last
    // swing back.
    const float change = swing - swing_;
    swing_ = swing;
    if (auto* r = object().get<UiRect>())
        r->offset.x += change;
    else if (auto* s = object().get<SpriteRenderer>())
        s->nudge.x += change;
}

}  // namespace engine
