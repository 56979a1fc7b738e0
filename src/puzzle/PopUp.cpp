#include "puzzle/PopUp.h"

#include "platform/physics2d.h"
#include "platform/scene.h"

void PopUp::on_enable() {
    if (TransBG) TransBG->set_position({0, 0, 0});
    SwitchBoxes(false);
}

void PopUp::on_disable() {
    if (TransBG) TransBG->set_position({500, 500, 0});
    SwitchBoxes(true);
}

void PopUp::SwitchBoxes(bool on) {
    for (engine::BoxCollider2D* box : scene().all<engine::BoxCollider2D>()) box->set_enabled(on);
}
