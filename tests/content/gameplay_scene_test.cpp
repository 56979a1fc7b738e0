// Scene 2 as the game builds it: the mission controller's references, named after their fields,
// and the four buses dressed for missions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/bus_fleet.h"
#include "content/scene_table.h"
#include "missions/BusTrigger.h"
#include "missions/CarWash.h"
#include "missions/DropPassenger.h"
#include "missions/GameManager.h"
#include "missions/Principal.h"
#include "missions/SecondaryCamera.h"
#include "missions/TrolleyActivator.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/walker/character.h"
#include "platform/walker/traffic.h"
#include "shell/MainMeny.h"
#include "shell/bus_lock_record.h"
#include "shell/scene_index.h"

namespace {

class GameplaySceneTest : public ::testing::Test {
  protected:
    void start(bool career, bool parking, int memory_mb = 4096, int level = 0, int truck = 0) {
        game_ = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, memory_mb));
        content::install(*game_);
        game_->prefs().set_int(parking ? "PLevel" : "Level", level);
        game_->prefs().set_int("Truck", truck);
        MainMeny::career = career;
        MainMeny::Parking = parking;
        game_->start(scene_index::Gameplay);
        game_->frame(1.0 / 60);
        gm_ = GameManager::Instance.get();
        ASSERT_NE(gm_, nullptr);
    }

    void seconds(double s) {
        for (int f = 0; f < static_cast<int>(s * 60 + 0.5); ++f) game_->frame(1.0 / 60);
    }

    std::unique_ptr<engine::Engine> game_;
    GameManager* gm_ = nullptr;
};

TEST_F(GameplaySceneTest, EveryReferenceIsSetOnAnObjectNamedAfterItsField) {
    start(true, false);
    GameManager& g = *gm_;
    const std::vector<std::pair<std::string, engine::SceneObject*>> objects = {
        {"MainCamera", g.MainCamera.get()},
        {"SecCamera", g.SecCamera.get()},
        {"Vehicle_camera", g.Vehicle_camera.get()},
        {"TPSCamera", g.TPSCamera.get()},
        {"mainController", g.mainController.get()},
        {"Vehicle_things", g.Vehicle_things.get()},
        {"Vehicle_Canvas", g.Vehicle_Canvas.get()},
        {"TPS_Canvas", g.TPS_Canvas.get()},
        {"steeringicon", g.steeringicon.get()},
        {"buttonicon", g.buttonicon.get()},
        {"inoutBtn", g.inoutBtn.get()},
        {"hitchanceimage", g.hitchanceimage.get()},
        {"Timer", g.Timer.get()},
        {"startmission", g.startmission.get()},
        {"openDoorPanel", g.openDoorPanel.get()},
        {"Takereward", g.Takereward.get()},
        {"prefailPanel", g.prefailPanel.get()},
        {"levelFailPanel", g.levelFailPanel.get()},
        {"precompletePanel", g.precompletePanel.get()},
        {"levelWinPanel", g.levelWinPanel.get()},
        {"levelPausePanel", g.levelPausePanel.get()},
        {"LoadingPanel", g.LoadingPanel.get()},
        {"Nextbutton", g.Nextbutton.get()},
        {"Comingsoonpanel", g.Comingsoonpanel.get()},
        {"notificationPanel", g.notificationPanel.get()},
        {"dropopenDoorPanel", g.dropopenDoorPanel.get()},
        {"cinematicView", g.cinematicView.get()},
        {"cinematicViewDrop", g.cinematicViewDrop.get()},
        {"CityEnvironment", g.CityEnvironment.get()},
        {"ParkingEnvironment", g.ParkingEnvironment.get()},
        {"FreeModeProps", g.FreeModeProps.get()},
        {"WaypointsForRam", g.WaypointsForRam.get()},
        {"lights", g.lights.get()},
        {"rain", g.rain.get()},
        {"snow", g.snow.get()},
        {"daylight", g.daylight.get()},
        {"Driver", g.Driver.get()},
        {"closeDoorPanel", g.closeDoorPanel.get()},
        {"dropcloseDoorPanel", g.dropcloseDoorPanel.get()},
        {"TPSControl", g.TPSControl.get()},
        {"tutorialFingers", g.tutorialFingers.get()},
        {"FillPanel", g.FillPanel.get()},
        {"trafficajam", g.trafficajam.get()},
        {"Engineonoff", g.Engineonoff.get()},
        {"Dincam", g.Dincam.get()},
        {"giftRideNote", g.giftRideNote.get()},
    };
    for (const auto& [field, object] : objects) {
        ASSERT_NE(object, nullptr) << field;
        EXPECT_EQ(object->name, field);
    }
    const std::vector<std::pair<std::string, engine::Component*>> parts = {
        {"missionStatement", g.missionStatement.get()},
        {"levelnotext", g.levelnotext.get()},
        {"prefailtext", g.prefailtext.get()},
        {"precompletetext", g.precompletetext.get()},
        {"gameTimer", g.gameTimer.get()},
        {"coinsText", g.coinsText.get()},
        {"hitChanceText", g.hitChanceText.get()},
        {"notificationText", g.notificationText.get()},
        {"gameTime", g.gameTime.get()},
        {"bgmusic", g.bgmusic.get()},
        {"giftRideText", g.giftRideText.get()},
    };
    for (const auto& [field, part] : parts) {
        ASSERT_NE(part, nullptr) << field;
        EXPECT_EQ(part->object().name, field);
    }
    EXPECT_TRUE(g.vehicleCamera && g.uIDashboardDisplay && g.demo && g.walkingPlayer &&
                g.fadeinout);
    EXPECT_TRUE(g.morning && g.evening && g.night);
    EXPECT_EQ(g.BusPlayers.size(), 4u);
    EXPECT_EQ(g.myLevels.size(), 20u);
    EXPECT_EQ(g.PmyLevels.size(), 15u);
    EXPECT_EQ(g.differentpos.size(), 5u);
    EXPECT_FALSE(g.arrow.empty());
    EXPECT_EQ(gm_->object().tag, "GameManager");
}

// The other components the scene builds: each single reference names an object called after its
// field, or one that is rightly something else too (a component of the object it works on).
TEST_F(GameplaySceneTest, EveryOtherReferenceIsNamedAfterItsFieldOrSharedForAReason) {
    start(true, false);
    GameManager& g = *gm_;
    // The controller's references to components: each sits on the object it drives, which is
    // named after the controller's field for that object.
    ASSERT_TRUE(g.vehicleCamera && g.walkingPlayer && g.uIDashboardDisplay && g.demo &&
                g.fadeinout);
    EXPECT_EQ(&g.vehicleCamera->object(), g.MainCamera.get());
    EXPECT_EQ(&g.walkingPlayer->object(), g.Driver.get());
    EXPECT_EQ(&g.uIDashboardDisplay->object(), g.Vehicle_Canvas.get());
    EXPECT_EQ(&g.demo->object(), g.Vehicle_things.get());
    EXPECT_EQ(g.fadeinout->object().name, "FadeCanvas");  // the fader of every scene
    // Devices short of memory see less far: through the driving camera.
    auto* range = g.object().get<SecondaryCamera>();
    ASSERT_TRUE(range && range->camera);
    EXPECT_EQ(&range->camera->object(), g.MainCamera.get());
    for (auto& bus : g.BusPlayers) {
        SCOPED_TRACE(bus->name);
        auto* rules = bus->get<BusTrigger>();
        ASSERT_NE(rules, nullptr);
        ASSERT_TRUE(rules->Fire && rules->Smoke && rules->gameManager && rules->busController &&
                    rules->audioSource);
        EXPECT_EQ(rules->Fire->name, "Fire");
        EXPECT_EQ(rules->Smoke->name, "Smoke");
        EXPECT_EQ(rules->gameManager->object().name, "GameManager");
        // The door's animator, which the rules look up among the bus's children when it starts.
        auto* door = bus->find_child("animator");
        ASSERT_NE(door, nullptr);
        EXPECT_NE(door->get<engine::Animator>(), nullptr);
        if (bus == g.BusPlayers[g.currentBus]) {
            EXPECT_EQ(&rules->animator->object(), door);
        }
        // The bus's own vehicle and sound source.
        EXPECT_EQ(&rules->busController->object(), bus.get());
        EXPECT_EQ(&rules->audioSource->object(), bus.get());
        for (auto& child : rules->dropObjects) {
            auto* walker = child ? child->get<DropPassenger>() : nullptr;
            ASSERT_TRUE(walker && walker->waypointContainer);
            // Three walkers get off each bus, each on a path of its own: "DropPath 1" to "3".
            EXPECT_EQ(walker->waypointContainer->name.rfind("DropPath ", 0), 0u);
        }
    }
}

// Each bus can stop, open its doors, let its children off, burn, smoke and tow.
// The scene is built before the bus gift changes "Truck": the chase view is still the gift bus's
// own, set when the driver gets in at the start.
TEST_F(GameplaySceneTest, AfterTheBusGiftTheChaseViewIsTheGiftBussOwn) {
    start(true, false, 4096, 2, 0);
    seconds(11);  // the intro, then the drive
    ASSERT_EQ(gm_->currentBus, 1);
    const auto& gift = content::bus_fleet()[1].tuning;
    ASSERT_NE(gift.chase_distance, content::bus_fleet()[0].tuning.chase_distance);
    EXPECT_EQ(gm_->vehicleCamera->chase_distance, gift.chase_distance);
    EXPECT_EQ(gm_->vehicleCamera->chase_height, gift.chase_height);
}

TEST_F(GameplaySceneTest, EveryBusIsDressedForMissions) {
    start(true, false);
    for (auto& bus : gm_->BusPlayers) {
        ASSERT_TRUE(bus);
        SCOPED_TRACE(bus->name);
        EXPECT_NE(bus->find_child("BusBody"), nullptr);
        EXPECT_NE(bus->get<engine::VehicleEntry>(), nullptr);
        auto* rules = bus->get<BusTrigger>();
        ASSERT_NE(rules, nullptr);
        EXPECT_TRUE(rules->busController && rules->gameManager && rules->Fire && rules->Smoke &&
                    rules->audioSource && rules->explosion);
        ASSERT_EQ(rules->dropObjects.size(), 3u);
        int last = 0;
        for (auto& child : rules->dropObjects) {
            auto* walker = child ? child->get<DropPassenger>() : nullptr;
            ASSERT_NE(walker, nullptr);
            ASSERT_TRUE(walker->waypointContainer);
            EXPECT_EQ(walker->waypointContainer->children().size(), 4u);
            last += walker->lastone ? 1 : 0;
        }
        EXPECT_EQ(last, 1);
        auto* trolleys = bus->get<TrolleyActivator>();
        ASSERT_NE(trolleys, nullptr);
        EXPECT_EQ(trolleys->Trolleys.size(), 4u);
    }
    // The driven bus found its door animation among its children.
    auto* driven = gm_->current_bus_trigger();
    ASSERT_NE(driven, nullptr);
    EXPECT_TRUE(driven->animator);
}

// A knock into a car of the traffic or into the rail car at the crossing is the bus's own rule
// for vehicles: one hit, the device shakes once, and the warning about the children stays.
TEST_F(GameplaySceneTest, KnockingATrafficCarReactsOnceWithTheChildrensWarning) {
    for (const char* name : {"Car0", "CrossingCar"}) {
        SCOPED_TRACE(name);
        start(true, false);
        gm_->StartGame();
        engine::SceneObject& bus = *gm_->BusPlayers[gm_->currentBus];
        engine::SceneObject* car = game_->scene().find(name);
        ASSERT_NE(car, nullptr);
        // Held still a little ahead of the bus, which drives into it.
        if (auto* drive = car->get<engine::TrafficCar>()) drive->set_enabled(false);
        if (auto* run = car->get<engine::Animator>()) run->set_enabled(false);
        const engine::Vec3 ahead = bus.rotation() * engine::Vec3{0, 0, 1};
        engine::Vec3 p = bus.position() + ahead * 12.0f;
        p.y = car->position().y;
        car->set_position(p);
        car->set_rotation(bus.rotation());
        auto& device = dynamic_cast<engine::RecordingDevice&>(game_->device());
        const int before = device.vibrations();
        auto* vehicle = bus.get<engine::Vehicle>();
        ASSERT_NE(vehicle, nullptr);
        vehicle->drive(engine::DriveSource::Autopilot, {1, 0, 0, false});
        for (int f = 0; f < 60 * 8 && device.vibrations() == before; ++f) game_->frame(1.0 / 60);
        vehicle->drive(engine::DriveSource::Autopilot, {0, 1, 0, false});
        seconds(1);
        EXPECT_EQ(device.vibrations() - before, 1);
        ASSERT_TRUE(gm_->notificationPanel->active_in_hierarchy());
        EXPECT_EQ(gm_->notificationText->text,
                  " Be CareFul !! \n There are the kids in the bus ,Don\u2019t forget that");
    }
}

// Career level 8's car wash: the brushes' animation turns the driven bus's paint to foam, then
// rinses it back to the bus's own colour.
TEST_F(GameplaySceneTest, TheCarWashRepaintsTheDrivenBus) {
    start(true, false, 4096, 8);
    engine::SceneObject& bus = *gm_->BusPlayers[gm_->currentBus];
    std::shared_ptr<engine::Material> paint;
    if (auto* look = bus.find_child("BusLook"))
        if (auto* body = look->find_child("Body"))
            if (auto* r = body->get<engine::MeshRenderer>()) paint = r->material;
    ASSERT_TRUE(paint);
    const engine::Color own = paint->color;
    auto* entry = game_->scene().find_path("CareerLevel8/CarWash/Entry");
    ASSERT_NE(entry, nullptr);
    auto* wash = entry->get<CarWash>();
    ASSERT_NE(wash, nullptr);
    seconds(0.1);
    EXPECT_EQ(wash->busmaterial, paint);
    EXPECT_EQ(paint->color, own) << "the bus keeps its colour until it is washed";
    wash->DisableObjects();  // the brushes start, as 2 s after the bus drove in
    seconds(1.1);
    EXPECT_EQ(paint->color, engine::Color::rgb(0xeef4fb)) << "foam";
    seconds(2.0);
    EXPECT_EQ(paint->color, own) << "rinsed";
}

// The reward the principal's errand shows: the bus after the one in play. The game holds still
// while it is offered (so the mission cannot end under it), its button answers to each
// operation it runs, and taking it unlocks that bus and closes the panel. Past the last bus
// nothing is offered: the panel only puts the bus back at the start and goes.
TEST_F(GameplaySceneTest, TheRewardOffersTheNextBusAndHoldsTheGameUntilTaken) {
    for (int truck : {0, 3}) {
        SCOPED_TRACE(truck);
        start(true, false, 4096, 9, truck);
        const bool offered = truck < 3;
        store_bus_lock_record(game_->prefs(), {true, false, false, false}, nullptr);
        gm_->StartGame();
        gm_->Takereward->set_active(true);
        seconds(0.2);
        EXPECT_EQ(gm_->Takereward->active_self(), offered);
        EXPECT_EQ(game_->clock().time_scale, offered ? 0.0 : 1.0);
        auto* panel = gm_->Takereward->get<engine::Canvas>();
        ASSERT_NE(panel, nullptr);
        EXPECT_LT(panel->sort_order, gm_->levelWinPanel->get<engine::Canvas>()->sort_order);
        EXPECT_LT(panel->sort_order, gm_->levelPausePanel->get<engine::Canvas>()->sort_order);
        if (!offered) {
            EXPECT_EQ(load_bus_lock_record(game_->prefs()),
                      (std::vector<bool>{true, false, false, false}));
            continue;
        }
        engine::Button* take = nullptr;
        for (auto* b : game_->scene().all<engine::Button>())
            if (b->object().active_in_hierarchy() && b->calls("unlockvehicle")) take = b;
        ASSERT_NE(take, nullptr);
        EXPECT_TRUE(take->calls("enablebus"));
        EXPECT_TRUE(take->calls("time_Scale_one"));
        auto* card = gm_->Takereward->find_child("Card");
        auto* words = card ? card->find_child("Words") : nullptr;
        ASSERT_TRUE(words && words->get<engine::Text>());
        EXPECT_EQ(words->get<engine::Text>()->text, "A new bus is waiting in your garage.");
        take->press();
        seconds(0.2);
        EXPECT_FALSE(gm_->Takereward->active_self());
        EXPECT_EQ(game_->clock().time_scale, 1.0);
        EXPECT_EQ(load_bus_lock_record(game_->prefs()),
                  (std::vector<bool>{true, true, false, false}));
    }
}

// A pause while the reward is offered: RESUME runs the game again, but the offer's hold still
// keeps the mission clock, and only taking the reward lets it run.
TEST_F(GameplaySceneTest, PausingWhileTheRewardIsOfferedResumesStillHeld) {
    start(true, false, 4096, 9, 0);
    store_bus_lock_record(game_->prefs(), {true, false, false, false}, nullptr);
    gm_->StartGame();
    gm_->Takereward->set_active(true);
    seconds(0.2);
    ASSERT_EQ(game_->clock().time_scale, 0.0);
    auto button = [&](const char* op) {
        engine::Button* found = nullptr;
        for (auto* b : game_->scene().all<engine::Button>())
            if (b->object().active_in_hierarchy() && b->calls(op)) found = b;
        return found;
    };
    ASSERT_NE(button("PausePress"), nullptr);
    game_->input().queue_press(*button("PausePress"));
    seconds(0.1);
    ASSERT_TRUE(gm_->levelPausePanel->active_self());
    ASSERT_NE(button("ResumePress"), nullptr);
    game_->input().queue_press(*button("ResumePress"));
    seconds(0.1);
    EXPECT_FALSE(gm_->levelPausePanel->active_self());
    EXPECT_TRUE(gm_->Takereward->active_self());
    EXPECT_EQ(game_->clock().time_scale, 1.0);
    const float left = gm_->maxTime;
    seconds(1);
    EXPECT_EQ(gm_->maxTime, left) << "the mission clock runs under the offer";
    ASSERT_NE(button("unlockvehicle"), nullptr);
    game_->input().queue_press(*button("unlockvehicle"));
    seconds(1);
    EXPECT_FALSE(gm_->Takereward->active_self());
    EXPECT_EQ(game_->clock().time_scale, 1.0);
    EXPECT_LT(gm_->maxTime, left - 0.5f);
}

// The failure panel's hint fits the mission: a parking mission carries no children.
TEST_F(GameplaySceneTest, TheFailureHintFitsTheMode) {
    for (bool parking : {false, true}) {
        SCOPED_TRACE(parking ? "parking" : "career");
        start(!parking, parking);
        auto* hint = game_->scene().find_path("levelFailPanel/Card/Hint");
        ASSERT_TRUE(hint && hint->get<engine::Text>());
        EXPECT_EQ(hint->get<engine::Text>()->text,
                  parking ? "Try again: gently does it, mind the cones."
                          : "Try again: the children are waiting.");
    }
}

// The way to the next objective goes once the mission's outcome has begun: nothing is left to
// drive to under a result panel.
TEST_F(GameplaySceneTest, TheObjectiveArrowGoesWhenTheOutcomeBegins) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "complete" : "fail");
        start(true, false);
        gm_->StartGame();
        seconds(1.5);
        ASSERT_FALSE(gm_->arrow.empty());
        engine::SceneObject* glyph = gm_->arrow[0]->find_child("Glyph");
        ASSERT_NE(glyph, nullptr);
        ASSERT_TRUE(glyph->active_in_hierarchy()) << "the first stop is shown from the start";
        if (win)
            gm_->PreComplete();
        else
            gm_->PreFail("Time is over");
        seconds(0.1);
        EXPECT_FALSE(glyph->active_in_hierarchy());
    }
}

// Career level 9: the principal's cut-scene hides the joystick; once the pay is taken it comes
// back with the way to the bus.
TEST_F(GameplaySceneTest, AfterThePrincipalsPayTheDriverCanWalkAgain) {
    start(true, false, 4096, 9);
    gm_->StartGame();
    seconds(0.1);
    ASSERT_TRUE(gm_->TPS_Canvas->active_self());
    auto* entry = game_->scene().find_path("CareerLevel9/PrincipalErrand/Entry");
    ASSERT_NE(entry, nullptr);
    auto* principal = entry->get<Principal>();
    ASSERT_NE(principal, nullptr);
    principal->DisableObjects();
    EXPECT_FALSE(gm_->TPS_Canvas->active_self());
    principal->enableBusPoint();
    EXPECT_TRUE(gm_->TPS_Canvas->active_self());
}

// A parking mission counts knocks: none may come before the player has touched anything, with
// the shortest bus or the longest.
TEST_F(GameplaySceneTest, EveryParkingLevelStartsClearOfEverythingThatCounts) {
    for (int level = 0; level < 15; ++level)
        for (int truck : {0, 3}) {
            SCOPED_TRACE("parking level " + std::to_string(level) + ", bus " +
                         std::to_string(truck));
            start(false, true, 4096, level, truck);
            seconds(1.5);
            EXPECT_EQ(gm_->hit, 0);
            EXPECT_FALSE(gm_->notificationPanel->active_self()) << gm_->notificationText->text;
        }
}

// Devices short of memory see less far ahead.
TEST_F(GameplaySceneTest, TheDrivingViewIsShorterBelow1560Megabytes) {
    for (auto [memory, far] : {std::pair{1560, 600.0f}, std::pair{1559, 95.0f}}) {
        start(true, false, memory);
        auto* camera = gm_->MainCamera->get<engine::Camera>();
        ASSERT_NE(camera, nullptr);
        EXPECT_FLOAT_EQ(camera->far_clip, far) << memory << " MB";
    }
}

}  // namespace
