#include "puzzle/PopUp.h"

#include "platform/core/scene.h"
#include "platform/physics/physics2d.h"

void PopUp::on_enable() {
    if (TransBG) TransBG->set_position({0, 0, 0});
    SwitchBoxes(false);
    SwitchButtonsBeneath(false);
}

void PopUp::on_disable() {
    if (TransBG) TransBG->set_position({500, 500, 0});
    SwitchBoxes(true);
    SwitchButtonsBeneath(true);
}

void PopUp::SwitchBoxes(bool on) {
    for (engine::BoxCollider2D* box : scene().all<engine::BoxCollider2D>()) box->set_enabled(on);
}

void PopUp::SwitchButtonsBeneath(bool on) {
    if (on) {
        for (const auto& button : beneath_)
            if (button) button->clickable = true;
        beneath_.clear();
        return;
    }
    for (engine::Button* button : scene().all<engine::Button>()) {
        bool own = false;
        for (const engine::SceneObject* o = &button->object(); o && !own; o = o->parent())
            own = o == &object();
        if (own || !button->clickable) continue;
        button->clickable = false;
        beneath_.emplace_back(*button);
    }
}
