// Notifications, and the bus doors at the stops: boarding at a pick stop, getting off at a drop
// stop.
#include "missions/BusTrigger.h"
#include "missions/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"

namespace {
constexpr int kNoCompletionLevel = 8;  // its drop-off at the school leads on to the car wash
constexpr int kHomeLevel = 7;

void show(const engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->set_active(active);
}
}  // namespace

void GameManager::ShowNotificationPanel(const std::string& message, NoticeAbout about) {
    if (winOrlose) return;
    notificationAbout = about;
    show(notificationPanel, true);
    if (notificationText) notificationText->text = message;
    // Every message schedules its own close, so the panel goes 4 s after the earliest one.
    invoke(&GameManager::CloseNotificationPanel, kNotificationSeconds);
}

void GameManager::CloseNotificationPanel() {
    show(notificationPanel, false);
}

void GameManager::set_door(bool open) {
    if (open) engine().device().rumble(engine::Rumble::Stop);
    if (auto* trigger = current_bus_trigger(); trigger && trigger->animator)
        trigger->animator->set_bool("opendor", open);
}

void GameManager::OpenDoorPickPanel() {
    show(openDoorPanel, true);
}

void GameManager::OpenDoorPanel() {
    show(cinematicView, true);
    set_dashboard(engine::Dashboard::Mode::Off);
    set_door(true);
    show(openDoorPanel, false);
    opened = true;
    pickChild.clear();
    for (auto* child : scene().find_all_with_tag("pickChild")) pickChild.emplace_back(child);
}

void GameManager::CloseDoorPanel() {
    opened = false;
    show(SecCamera, false);
    show(MainCamera, true);
    if (auto* trigger = current_bus_trigger()) trigger->stopDone = false;
    CloseDoorStartPlay();
    for (auto& child : pickChild) show(child, false);
    // Children still on their way when the last one is in do not board any more.
    for (auto* child : scene().find_all_with_tag("pickChild")) child->set_active(false);
}

void GameManager::CloseDoorStartPlay() {
    show(cinematicView, false);
    set_door(false);
    set_dashboard(engine::Dashboard::Mode::Full);
}

void GameManager::dropOpenDoorPanel() {
    show(dropopenDoorPanel, true);
}

void GameManager::dropOpenDoor() {
    set_dashboard(engine::Dashboard::Mode::Off);
    show(dropopenDoorPanel, false);
    set_door(true);
    dropopened = true;
    show(cinematicViewDrop, true);
    pickChild.clear();
    for (auto* child : scene().find_all_with_tag("pickChild")) pickChild.emplace_back(child);
}

void GameManager::dropCloseDoorPanel() {
    BusTrigger* trigger = current_bus_trigger();
    if (trigger)
        for (auto& passenger : trigger->dropObjects) show(passenger, false);
    set_door(false);
    // The door is shut again: a later drop stop waits for its own door button.
    dropopened = false;

    const MyLevels* r = career_record();
    if (r && r->dropOnly) {
        show(SecCamera, false);
        show(MainCamera, true);
        set_dashboard(engine::Dashboard::Mode::Full);
    } else if (r && r->destination) {
        PreComplete("You have Successfully dropped the kids to their destination");
    } else if (currentLevel == kNoCompletionLevel) {
        // The mission goes on from the stop.
    } else if (currentLevel == kHomeLevel) {
        PreComplete("You have Successfully dropped the kids to their Home");
    } else {
        PreComplete("You have Successfully dropped the kids to their School");
    }
    if (trigger) trigger->stopDone = false;
    show(cinematicViewDrop, false);
}
