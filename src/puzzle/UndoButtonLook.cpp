/*
 * Recolours the button's image and label when GameController::CanUndo() changes its answer. The
 * original colours are saved in awake, before the first show can overwrite them with grey.
 */
#include "puzzle/UndoButtonLook.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"
#include "puzzle/GameController.h"

void UndoButtonLook::awake() {
    if (auto* image = object().get<engine::Image>()) face_ = image->color;
    if (auto* label = object().get_in_children<engine::Text>()) label_ = label->color;
}

void UndoButtonLook::update() {
    show(GameController::CanUndo());
}

void UndoButtonLook::show(bool available) {
    // The starting -1 matches neither answer, so the first update always draws.
    if (shown_ == static_cast<int>(available)) return;
    shown_ = available ? 1 : 0;
    if (auto* image = object().get<engine::Image>()) image->color = available ? face_ : kGreyed;
    if (auto* label = object().get_in_children<engine::Text>())
        label->color = available ? label_ : kGreyedLabel;
}
