/*
 * Decides when the player's vehicle may leave and carries out the exit. The fixed step casts a ray
 * to the right and keeps the answer in win; update reads that answer to choose the tip's words and
 * to accept a tap. Car_Move then ends the level, and its drivenOut_ flag shuts off the ray check
 * and later taps.
 */
#include "puzzle/Raycast.h"

#include "platform/core/engine.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "puzzle/GameController.h"
#include "puzzle/HR_Gameplay.h"
#include "puzzle/MadeBoards.h"

void Raycast::fixed_update() {
    if (drivenOut_) return;  // the car has left: nothing more to show at the exit
    temppos = object().position() + kRayOffset;
    auto hit = engine::Physics2D::raycast(scene(), {temppos.x, temppos.y}, {1, 0});
    // With nothing hit, win and the marks keep what the previous step gave them.
    if (!hit) return;
    if (hit->collider->object().tag == "win") {
        win = true;
        Animation();
    } else {
        NoAnimation();
        win = false;
    }
}

void Raycast::ShowTip() {
    if (!FirstLevelTip) return;
    const bool shown = GameController::currLevel == 0 && !MadeBoards::playing && !drivenOut_;
    // Compared first, so the tip is switched only when its state changes, not on each frame.
    if (FirstLevelTip->object().active_self() != shown) FirstLevelTip->object().set_active(shown);
    if (shown)
        FirstLevelTip->text = win ? "Tap your car to drive out" : "Drag a block along its length";
}

void Raycast::update() {
    ShowTip();
    engine::Camera* cam = engine::main_camera(scene());
    if (!cam) return;
    for (const engine::PointerEvent& e : engine().input().pointer_events()) {
        if (e.type != engine::PointerEvent::Type::Down) continue;
        engine::Ray ray = cam->screen_point_to_ray(e.position);
        auto hit = engine::Physics2D::raycast(scene(), {ray.origin.x, ray.origin.y},
                                              {ray.direction.x, ray.direction.y});
        if (hit && hit->collider->object().name == "Player" && win) Car_Move();
    }
}

void Raycast::Animation() {
    if (Glow) Glow->set_active(true);
    if (line) line->set_active(true);
}

void Raycast::NoAnimation() {
    if (Glow) Glow->set_active(false);
    if (line) line->set_active(false);
}

void Raycast::Car_Move() {
    if (drivenOut_) return;
    // Set before the rest so that a second tap among the same frame's events returns above and
    // gameplay->win() runs once. The marks have to be hidden below, since fixed_update no longer
    // touches them.
    drivenOut_ = true;
    if (gameplay && gameplay->hint) gameplay->hint->set_active(false);
    // The hint and the clear-row marks go with the car: there is nothing left to point at.
    NoAnimation();
    if (GameController* controller = GameController::Instance.get()) {
        controller->CarLeft();
        controller->HideHint();
    }
    if (currentani) currentani->set_trigger("NextState");
    if (gameplay) gameplay->win();
}
