#include "content/level_stars_shown.h"

#include "missions/mission_stars.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "shell/level_stars.h"

namespace content {

namespace {
constexpr float kNumberRaised = -12;  // the number moves up to make room for the stars
}

void LevelStarsShown::update() {
    if (!due_) return;
    due_ = false;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::SceneObject* button = buttons[i].get();
        if (!button) continue;
        engine::SceneObject* stars = button->find_child("Stars");
        engine::SceneObject* lock = button->find_child("lock");
        engine::SceneObject* number = button->find_child("Text");
        const bool locked = lock && lock->active_self();
        const int best =
            locked ? 0 : level_stars::best(engine().prefs(), parking, static_cast<int>(i));
        if (stars) {
            stars->set_active(best > 0);
            if (auto* t = stars->get<engine::Text>()) t->text = mission_stars::glyphs(best);
        }
        if (number)
            if (auto* r = number->get<engine::UiRect>()) r->offset.y = best > 0 ? kNumberRaised : 0;
    }
}

}  // namespace content
