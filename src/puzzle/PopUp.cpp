#include "puzzle/PopUp.h"

#include "platform/core/scene.h"
#include "platform/physics/physics2d.h"

void PopUp::on_enable() {
    if (TransBG) TransBG->set_position({0, 0, 0});
    SwitchBoxes(false);
    SwitchButtonsBeneath(false);
}

void PopUp::on_disable() {
    SwitchButtonsBeneath(true);
    // A question closed over another panel (Reset? over the pause panel) leaves that panel's
    // backdrop and its hold on the board as they are.
    if (AnotherShown()) return;
    if (TransBG) TransBG->set_position({500, 500, 0});
    SwitchBoxes(true);
}

bool PopUp::AnotherShown() {
    for (PopUp* other : scene().all<PopUp>())
        if (other != this && other->object().active_in_hierarchy()) return true;
    return false;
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
        // Only what shows beneath: a panel hidden now (a question that may come up over this
        // one) keeps its buttons for when it is shown.
        if (own || !button->clickable || !button->object().active_in_hierarchy()) continue;
        button->clickable = false;
        beneath_.emplace_back(*button);
    }
}
