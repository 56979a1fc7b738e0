// What the bus does when it drives into the tagged things of a level: stops, parking spots,
// checkpoints, coins, hazards, rides, towing, and knocks. The tag of the other object alone
// picks the reaction; the order of the steps inside a reaction matters, because a hit may end
// the mission and a message shown after that is dropped.
#include <string>
#include <string_view>

#include "missions/AirBalloonMove.h"
#include "missions/BusTrigger.h"
#include "missions/ExtraEffect.h"
#include "missions/GameManager.h"
#include "missions/TrolleyActivator.h"
#include "missions/bus_tags.h"
#include "missions/coins.h"
#include "missions/knocked_object.h"
#include "missions/nextCheckpoint.h"
#include "missions/nextPickPoint.h"
#include "missions/notices.h"
#include "missions/spawn_effect.h"
#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/vehicle_camera.h"

namespace {

constexpr int kCoinValue = 10;
constexpr double kPickStopLoading = 3;   // LoadLuggage
constexpr double kWashTime = 4.5;        // FinishWash
constexpr double kWashHurdleLife = 5;    // the hurdle goes a little after the bus
constexpr double kMineFuse = 3;          // MineGameOver
constexpr double kSmokeTime = 1;         // SMOKEOFF
constexpr double kRideTime = 9;          // waitforsometime
constexpr double kTowingWait = 3;        // AttachTrailer
constexpr double kStopLeaveDelay = 2.1;  // a stop the bus has halted in goes this much later
constexpr float kHaltedKmh = 2.0f;

constexpr const char* kCompleted = "Level completed successfully";

using namespace notices;

}  // namespace

// ---- Steps shared by the rows --------------------------------------------------------------

namespace {

struct Steps {
    BusTrigger& bus;
    GameManager* gm;

    void notify(const std::string& message, NoticeAbout about = NoticeAbout::None) const {
        if (gm) gm->ShowNotificationPanel(message, about);
    }
    void hit() const {
        if (gm) gm->GameHitOver();
    }
    void vibrate() const { bus.engine().device().vibrate(); }
    void dashboard_off() const {
        if (gm && gm->uIDashboardDisplay)
            gm->uIDashboardDisplay->set_mode(engine::Dashboard::Mode::Off);
    }
    void play(const std::string& clip) const {
        if (bus.audioSource)
            bus.audioSource->play_one_shot(clip);
        else
            bus.engine().audio().play_once(clip);
    }
    void smoke() const {
        if (bus.Smoke) bus.Smoke->set_active(true);
        bus.invoke(&BusTrigger::SMOKEOFF, kSmokeTime);
    }
    void camera_mode(engine::VehicleCamera::Mode mode) const {
        if (gm && gm->vehicleCamera) gm->vehicleCamera->set_mode(mode);
    }

    // The secondary camera looks from the stop's own camera pose (the trigger's first child).
    void place_stop_camera(const engine::SceneObject& trigger) const {
        const engine::SceneObject* pose = trigger.child(0);
        if (!gm || !gm->SecCamera || !pose) return;
        gm->SecCamera->set_position(pose->position());
        gm->SecCamera->set_rotation(pose->rotation());
    }
    void stop_view(const engine::SceneObject& trigger) const {
        place_stop_camera(trigger);
        if (!gm) return;
        if (gm->MainCamera) gm->MainCamera->set_active(false);
        if (gm->SecCamera) gm->SecCamera->set_active(true);
    }
    void advance_checkpoint_chain(const engine::SceneObject& trigger) const {
        if (auto* c = trigger.get<nextCheckpoint>(); c && c->nextWaypoint)
            c->nextWaypoint->set_active(true);
    }
    void show_next_pick_point(const engine::SceneObject& trigger) const {
        if (auto* p = trigger.get<nextPickPoint>(); p && p->nextPoint)
            p->nextPoint->set_active(true);
    }
    // Passengers of this stop get off (boarding and drop-off take them on from here); the door
    // panel shows unless one is already up for a stop not yet finished.
    void open_drop_stop() const {
        for (auto& passenger : bus.dropObjects)
            if (passenger) passenger->set_active(true);
        if (bus.stopDone) return;
        bus.stopDone = true;
        dashboard_off();
        if (gm) gm->dropOpenDoorPanel();
    }
    void stop_clock() const {
        if (gm) gm->gameStart = false;
    }
    void delayed_completion(double seconds) const { bus.start_sequence(bus.WaitAndPrint(seconds)); }
};

}  // namespace

// ---- Trigger volumes -----------------------------------------------------------------------

// A bay that must be backed into marks its inner end ("BayEnd" under the spot): the spot counts
// the bus only with its rear towards that end. Any other spot takes the bus either way round.
bool BusTrigger::backed_in(const engine::SceneObject& spot) const {
    const engine::SceneObject* end = spot.find_child("BayEnd");
    if (!end) return true;
    engine::Vec3 inward = end->position() - spot.position();
    inward.y = 0;
    engine::Vec3 facing = object().rotation() * engine::Vec3{0, 0, 1};
    facing.y = 0;
    const float a = engine::length(inward), b = engine::length(facing);
    if (a <= 0 || b <= 0) return true;
    return engine::dot(inward, facing) / (a * b) < -0.7f;  // within about 45 degrees
}

void BusTrigger::on_trigger_enter(engine::Collider& other) {
    engine::SceneObject& trigger = other.object();
    const std::optional<BusTag> tag = bus_tag_meaning(trigger.tag);
    const Steps step{*this, gameManager.get()};
    engine::Scene& s = scene();

    if (tag == BusTag::Kinematic) {
        step.notify(kStopAndWait);
        object().set_parent(trigger.child(0));
        start_sequence(waitforsometime());
    } else if (tag == BusTag::OpenDoor) {
        if (animator) animator->set_bool("opendor", true);
    } else if (tag == BusTag::CameraChange) {
        if (step.gm && step.gm->MainCamera) step.gm->MainCamera->set_active(true);
        if (step.gm && step.gm->SecCamera) step.gm->SecCamera->set_active(false);
    } else if (tag == BusTag::Checkpoints) {
        step.advance_checkpoint_chain(trigger);
        if (auto* checkpoint = trigger.get<nextCheckpoint>()) {
            checkpoint->ChangeColor();
            if (checkpoint->showNotification) step.notify(checkpoint->notification);
        }
        s.destroy(trigger, 0.2);
    } else if (tag == BusTag::Coin) {
        if (auto* coin = trigger.get<AirBalloonMove>()) coin->ThrowCoin();
        missions::pay_coins(engine().prefs(), kCoinValue);
        if (step.gm) step.gm->coinsTaken += kCoinValue;
    } else if (tag == BusTag::ParkingSpot) {
        freeze();
        step.stop_view(trigger);
        step.open_drop_stop();
    } else if (tag == BusTag::ParkBus) {
        freeze();
        step.place_stop_camera(trigger);
        step.advance_checkpoint_chain(trigger);
    } else if (tag == BusTag::ParkingSpotOnly) {
        if (!backed_in(trigger)) {
            step.notify(kBackIn);
            return;
        }
        step.advance_checkpoint_chain(trigger);
        freeze();
        step.stop_view(trigger);
        step.delayed_completion(2.5);
        step.dashboard_off();
    } else if (tag == BusTag::Fire) {
        step.advance_checkpoint_chain(trigger);
        freeze();
        step.stop_view(trigger);
        step.stop_clock();
        step.dashboard_off();
        if (Fire)
            if (auto* blaze = Fire->get_in_children<engine::Animator>()) blaze->set_enabled(true);
        step.delayed_completion(8);
    } else if (tag == BusTag::DropPoint) {
        freeze();
        step.advance_checkpoint_chain(trigger);
        step.stop_view(trigger);
        step.open_drop_stop();
    } else if (tag == BusTag::PickPoint) {
        freeze();
        step.show_next_pick_point(trigger);
        step.stop_view(trigger);
        if (!stopDone) {
            stopDone = true;
            step.dashboard_off();
            if (step.gm) step.gm->OpenDoorPickPanel();
            invoke(&BusTrigger::LoadLuggage, kPickStopLoading);
        }
    } else if (tag == BusTag::DinoPark) {
        freeze();
        step.stop_view(trigger);
        step.stop_clock();
        step.open_drop_stop();
    } else if (tag == BusTag::Hurdle) {
        step.advance_checkpoint_chain(trigger);
        freeze();
        step.stop_view(trigger);
        step.notify(kWash);
        s.destroy(trigger, kWashHurdleLife);
        invoke(&BusTrigger::FinishWash, kWashTime);
    } else if (tag == BusTag::FireOn) {
        if (auto* effect = trigger.get<ExtraEffect>()) effect->ShowEffect();
        if (Fire) Fire->set_active(true);
    } else if (tag == BusTag::Mine) {
        spawn_effect(s, explosion, trigger.position());
        step.play(explosionsound);
        s.destroy(trigger, 0.1);
        freeze();
        if (Fire) Fire->set_active(true);
        invoke(&BusTrigger::MineGameOver, kMineFuse);
    } else if (tag == BusTag::Earthquake) {
        if (auto* effect = trigger.get<ExtraEffect>()) effect->ShowEffect();
        step.notify(kHurry);
    } else if (tag == BusTag::BrokeBus) {
        step.camera_mode(engine::VehicleCamera::Mode::Cinematic);
        freeze();
        step.show_next_pick_point(trigger);
        start_sequence(AttachTrailer(kTowingWait, trigger, object().get<engine::RigidBody>()));
    } else if (tag == BusTag::FinishParking) {
        if (step.gm && step.gm->Vehicle_camera) step.gm->Vehicle_camera->set_active(false);
        if (auto* view = trigger.child(0)) view->set_active(true);
        freeze();
        step.delayed_completion(1.5);
        step.dashboard_off();
    }
}

// A bus that has come to a halt inside a pick or drop stop may drive on; the stop itself goes a
// little later, so it cannot stop the bus twice. Its door panel stays up.
void BusTrigger::on_trigger_stay(engine::Collider& other) {
    engine::SceneObject& stop = other.object();
    const std::optional<BusTag> tag = bus_tag_meaning(stop.tag);
    if (tag != BusTag::PickPoint && tag != BusTag::DropPoint) return;
    if (busController && busController->speed_kmh() > kHaltedKmh) return;
    release();
    std::erase_if(leavingStops, [](const auto& s) { return !s; });
    for (const auto& s : leavingStops)
        if (s == &stop) return;
    leavingStops.emplace_back(&stop);
    scene().destroy(stop, kStopLeaveDelay);
}

void BusTrigger::on_trigger_exit(engine::Collider& other) {
    if (bus_tag_meaning(other.object().tag) == BusTag::OpenDoor && animator)
        animator->set_bool("opendor", false);
}

// ---- Knocks --------------------------------------------------------------------------------

bool BusTrigger::answers_knock(std::string_view tag) {
    const BusTagMeaning* meaning = bus_tag(tag);
    return meaning && meaning->contact == BusContact::Knock;
}

void BusTrigger::on_collision_enter(const engine::Collision& collision) {
    if (!collision.collider) return;
    const std::optional<BusTag> tag = bus_tag_meaning(knocked_object(collision).tag);
    const Steps step{*this, gameManager.get()};

    if (tag == BusTag::Object) {
        step.play(childrennoise);
        step.notify(kPoleWarning, NoticeAbout::Pole);
        step.hit();
        step.smoke();
    } else if (tag == BusTag::Restriction) {
        step.play(childrennoise);
        step.notify(kWrongWay, NoticeAbout::WrongWay);
        step.hit();
        step.smoke();
    } else if (tag == BusTag::Mailbox) {
        step.play(childrennoise);
        step.smoke();
        step.hit();
        step.notify(kPoleWarningTight, NoticeAbout::Mailbox);
    } else if (tag == BusTag::Building || tag == BusTag::Wall) {
        step.play(childrennoise);
        if (Smoke) Smoke->set_active(true);
        step.hit();
        invoke(&BusTrigger::SMOKEOFF, kSmokeTime);
        step.notify(kPoleWarningTight,
                    tag == BusTag::Wall ? NoticeAbout::Wall : NoticeAbout::Building);
    } else if (tag == BusTag::ParkingHurdle || tag == BusTag::Traffic || tag == BusTag::Player) {
        step.hit();
        step.vibrate();
        step.notify(tag == BusTag::ParkingHurdle ? kCones
                    : tag == BusTag::Traffic     ? kTraffic
                                                 : kOtherVehicle,
                    tag == BusTag::ParkingHurdle ? NoticeAbout::Cones
                    : tag == BusTag::Traffic     ? NoticeAbout::Traffic
                                                 : NoticeAbout::Vehicle);
    }
}

// ---- Delayed calls -------------------------------------------------------------------------

void BusTrigger::LoadLuggage() {
    release();
    stopDone = false;
}

void BusTrigger::FinishWash() {
    release();
}

void BusTrigger::MineGameOver() {
    if (gameManager) gameManager->PreFail("You ran over land mine");
}

void BusTrigger::SMOKEOFF() {
    if (Smoke) Smoke->set_active(false);
}

// ---- Timed sequences -----------------------------------------------------------------------

// The bus rides on its carrier (a ferry, a lift) for a while, then drops off it where the ride
// left it and falls under gravity again.
engine::Sequence BusTrigger::waitforsometime() {
    freeze();
    if (auto* body = object().get<engine::RigidBody>()) body->set_use_gravity(false);
    co_await engine::wait_seconds{kRideTime};
    object().set_parent(nullptr, true);
    release();
    if (auto* body = object().get<engine::RigidBody>()) body->set_use_gravity(true);
}

// The broken bus is hooked on behind: the camera circles while it happens, then the drive goes on
// with the trolley that fits the driven bus.
engine::Sequence BusTrigger::AttachTrailer(double seconds,
                                           engine::Ref<engine::SceneObject> brokenBus,
                                           engine::Ref<engine::RigidBody> body) {
    co_await engine::wait_seconds{seconds};
    if (brokenBus) scene().destroy(*brokenBus, 0.1);
    if (body)
        body->set_kinematic(false);
    else
        release();
    const Steps step{*this, gameManager.get()};
    step.camera_mode(engine::VehicleCamera::Mode::Chase);
    if (auto* trolleys = object().get<TrolleyActivator>(); trolleys && step.gm)
        trolleys->ActivateTrolley(step.gm->currentBus);
    step.notify(kTowing);
}

engine::Sequence BusTrigger::WaitAndPrint(double seconds) {
    co_await engine::wait_seconds{seconds};
    if (gameManager) gameManager->PreComplete(kCompleted);
}
