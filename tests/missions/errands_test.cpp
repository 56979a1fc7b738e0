// The side errands: the car wash the bus drives into, the shop and the principal the driver walks
// into, and the small components that show the attachments of the bus in play.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "missions/CarWash.h"
#include "missions/DummyManager.h"
#include "missions/Principal.h"
#include "missions/ShopKeeper.h"
#include "missions/TowBusActiv.h"
#include "missions/TrolleyActivator.h"
#include "missions/contact_fixture.h"
#include "missions/errand_cut_scenes.h"
#include "missions/runingCar.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace {

using namespace contact_fixture;

// Starts switched off, so a later active() check shows that the component under test turned it on.
SceneObject& hidden(engine::Scene& s, const std::string& name) {
    auto& o = s.create(name);
    o.set_active(false);
    return o;
}

// The object stays active and its animator alone is off, so the tests ask for enabled() rather
// than active().
engine::Animator& off_animator(engine::Scene& s, const std::string& name) {
    auto& a = s.create(name).add<engine::Animator>();
    a.set_enabled(false);
    return a;
}

class Errands : public ContactTest {
  public:
    bool completed() { return gm().winOrlose && active("precompletePanel"); }
    // A walker of the driver's kind (tagged "Character") or of another, far away.
    SceneObject& walker(MissionScene& m, const std::string& name, const std::string& tag) {
        // The body part is called name + "Body", so "Van" gets "VanBody" and cannot pass for the
        // bus's "BusBody". The body is kinematic and stays where the helpers below put it.
        return contact_scene::stand_in(*m.scene, name, name + "Body", tag, {-80, 1, 80});
    }
    void walk_into(const std::string& who, const std::string& where) {
        // Sets the walker down in the middle of the trigger; the frames that follow let physics
        // report the entry.
        at(who).set_position(at(where).position());
        frames(3);
    }
    // Needed between two visits: a trigger reports an entry when something comes in from outside,
    // so a walker already standing there would not enter again.
    void walk_away(const std::string& who) {
        at(who).set_position({-80, 1, 80});
        frames(3);
    }
};

// ---- Car wash -------------------------------------------------------------------------------

class CarWashTest : public Errands {
  public:
    CarWash* wash = nullptr;
    // Shared with the wash, so the tests can read the colour it writes. It starts yellow, unlike
    // defaultcolor, which makes the repaint at scene start visible.
    std::shared_ptr<engine::Material> paint = engine::Material::make("BusPaint", {1, 1, 0, 1});

    CarWashTest() {
        level = [this](MissionScene& m) {
            engine::Scene& s = *m.scene;
            // Reaches from z 37 to 43, while the carrier and the hold stand at 46, so the wash
            // itself has to move the bus onto the hold.
            auto& t = contact_scene::trigger_box(s, "CarWash", "", lane(0), {4, 4, 6});
            wash = &t.add<CarWash>();
            auto& carrier = s.create("WashCarrier");
            carrier.set_position(lane(0) + Vec3{0, 0, 6});
            wash->thisparent = &carrier;
            auto& hold = mission_fixture::marker(s, "BusP", lane(0) + Vec3{0, 3, 6});
            // A quarter turn from the way the bus comes in, so the test can see that the hold's
            // rotation is taken over as well as its place.
            hold.set_euler({0, 90, 0});
            wash->BusP = &hold;
            wash->StartAnimation = &off_animator(s, "WashBrushes");
            wash->Camera = &hidden(s, "WashCamera");
            wash->Cinematic = &hidden(s, "WashCinematic");
            wash->BusCamera = m.gm->MainCamera;
            wash->Button = &hidden(s, "PayButton");
            wash->gamemanager = m.gm;
            // The empty entries here and in enableObjectss check that the wash steps over gaps in
            // its lists.
            wash->ObjectsDisbale = {&s.create("Kiosk"), nullptr, &s.create("Signs")};
            wash->enableObjectss = {nullptr, &hidden(s, "ShinyBanner")};
            wash->busmaterial = paint;
            wash->defaultcolor = {0.2f, 0.4f, 0.9f, 1};
            walker(m, "Van", "Player");
        };
    }
};

TEST_F(CarWashTest, ABusThatIsNotTheBusBodyIsIgnored) {
    begin();
    walk_into("Van", "CarWash");
    seconds(2.5);
    // check stays true while the wash still waits for its bus. The 2.5 s outlast the 2 s before
    // the cut-scene, so a wash started by the van would have switched the camera by now.
    EXPECT_TRUE(wash->check);
    EXPECT_EQ(at("Van").parent(), nullptr);
    EXPECT_TRUE(active("MainCamera"));
}

TEST_F(CarWashTest, HoldsTheBusOnItsCarrierAndShowsTheWash) {
    begin();
    drive_into(at("CarWash"));
    const double entered = now();
    EXPECT_FALSE(wash->check);
    EXPECT_EQ(wash->Bus.get(), BusTrigger::bus.get());
    EXPECT_TRUE(frozen());
    EXPECT_FALSE(body().use_gravity());
    EXPECT_EQ(bus().parent(), &at("WashCarrier"));
    const Vec3 held = bus().position(), hold = at("BusP").position();
    EXPECT_NEAR(held.x, hold.x, 1e-3);
    EXPECT_NEAR(held.y, hold.y, 1e-3);
    EXPECT_NEAR(held.z, hold.z, 1e-3);
    EXPECT_LT(engine::angle_between(bus().rotation(), at("BusP").rotation()), 0.01f);

    run_until(entered + 1.9);
    EXPECT_TRUE(active("MainCamera"));
    run_until(entered + 2.05);
    EXPECT_FALSE(active("MainCamera"));
    EXPECT_TRUE(at("WashBrushes").get<engine::Animator>()->enabled());
    EXPECT_TRUE(active("WashCamera"));
    EXPECT_TRUE(active("WashCinematic"));
    EXPECT_FALSE(active("Kiosk"));
    EXPECT_FALSE(active("Signs"));
    EXPECT_FALSE(active("PayButton"));
    // No cut-scene is attached in this scene, so the test asks for the button itself.
    wash->EnableButton();
    EXPECT_TRUE(active("PayButton"));
    // The carrier moves through the wash and the bus with it.
    at("WashCarrier").set_position(at("WashCarrier").position() + Vec3{0, 0, 3});
    // The bus is a child of the carrier and its body is frozen, so the parent's 3 m shift must
    // show in the bus's own position.
    frames(2);
    EXPECT_NEAR(bus().position().z, hold.z + 3, 1e-3);
}

struct Payment {
    int cash, left;
};

class CarWashPayment : public CarWashTest, public ::testing::WithParamInterface<Payment> {};

// The price is 300 and the comparison is strict: 301 leaves 1, but exactly 300 stays 300. With or
// without payment the bus is let go and the driving camera comes back, so a player short of cash
// is not stuck in the wash.
TEST_P(CarWashPayment, PaysOnlyAboveThePriceAndTheBusDrivesOnEitherWay) {
    prefs().set_int("Cash", GetParam().cash);
    begin();
    drive_into(at("CarWash"));
    seconds(2.1);
    wash->EnableButton();
    wash->buyButton();
    EXPECT_EQ(prefs().get_int("Cash"), GetParam().left);
    EXPECT_FALSE(active("PayButton"));
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(body().use_gravity());
    EXPECT_EQ(bus().parent(), nullptr);
    EXPECT_TRUE(active("MainCamera")) << "the driving camera returns";
    EXPECT_FALSE(at("WashBrushes").get<engine::Animator>()->enabled());
    EXPECT_FALSE(active("WashCamera"));
    EXPECT_FALSE(active("WashCinematic"));
    EXPECT_TRUE(active("ShinyBanner"));
    wash->finish();
    EXPECT_TRUE(completed());
}

INSTANTIATE_TEST_SUITE_P(CarWash, CarWashPayment,
                         ::testing::Values(Payment{301, 1}, Payment{300, 300}, Payment{0, 0},
                                           Payment{5000, 4700}));

TEST_F(CarWashTest, RunsOncePerScene) {
    prefs().set_int("Cash", 1000);
    begin();
    drive_into(at("CarWash"));
    seconds(2.1);
    wash->buyButton();
    // Takes the bus out of the trigger, so that driving in again is a fresh entry and it is the
    // wash itself that declines to run.
    leave();
    // The first run switched the kiosk off. Turned on again it serves as a telltale, since a
    // second run would hide it once more.
    at("Kiosk").set_active(true);
    drive_into(at("CarWash"));
    seconds(2.5);
    EXPECT_FALSE(frozen());
    EXPECT_EQ(bus().parent(), nullptr);
    EXPECT_TRUE(active("MainCamera"));
    EXPECT_TRUE(active("Kiosk"));
    // 1000 less one charge of 300; a second charge would have left 400.
    EXPECT_EQ(prefs().get_int("Cash"), 700);
}

TEST_F(CarWashTest, TheBusTakesThePaintTheWashGivesIt) {
    begin();
    EXPECT_EQ(paint->color, (engine::Color{0.2f, 0.4f, 0.9f, 1})) << "the colour at scene start";
    // The animation writes to buscolor and the wash carries it over to the paint, where it shows
    // after the next frame.
    wash->buscolor = {1, 1, 1, 1};  // as the wash's animation does
    frames(1);
    EXPECT_EQ(paint->color, (engine::Color{1, 1, 1, 1}));
}

// A level cannot know which bus will be driven, so its wash names no paint: the wash then
// repaints the bus in play, through the paint its body is drawn with, and leaves the others.
TEST_F(CarWashTest, WithNoPaintNamedTheWashRepaintsTheBusInPlay) {
    // A copy of the fixture's set-up, which the new one runs first. Calling level from inside the
    // new lambda instead would make it call itself without end.
    auto build = level;
    std::vector<std::shared_ptr<engine::Material>> paints;
    level = [&](MissionScene& m) {
        build(m);
        wash->busmaterial = nullptr;
        for (auto& bus : m.gm->BusPlayers) {
            auto& body = m.scene->create("Body", bus.get());
            // kPaintName marks the material the wash is to look for. Each bus gets a material
            // object of its own, otherwise repainting one would colour them all and the last loop
            // could not tell.
            paints.push_back(engine::Material::make(CarWash::kPaintName, {0.8f, 0.1f, 0.1f, 1}));
            body.add<engine::MeshRenderer>(engine::Mesh::box({1, 1, 1}), paints.back());
        }
    };
    begin();
    frames(2);
    const int driven = gm().currentBus;
    EXPECT_EQ(paints[driven]->color, (engine::Color{0.8f, 0.1f, 0.1f, 1})) << "its own colour";
    // Without a named paint the wash takes its default from the bus, so the blue set by the
    // fixture gives way to this red.
    EXPECT_EQ(wash->defaultcolor, (engine::Color{0.8f, 0.1f, 0.1f, 1}));
    wash->buscolor = {1, 1, 1, 1};  // as the wash's animation does
    frames(1);
    EXPECT_EQ(paints[driven]->color, (engine::Color{1, 1, 1, 1}));
    for (std::size_t i = 0; i < paints.size(); ++i) {
        if (static_cast<int>(i) == driven) continue;
        EXPECT_EQ(paints[i]->color, (engine::Color{0.8f, 0.1f, 0.1f, 1})) << "bus " << i;
    }
}

// With its standard cut-scene the wash runs by itself but for the pay button.
TEST_F(CarWashTest, PlaysThroughWithOnlyThePayButton) {
    auto build = level;
    level = [&](MissionScene& m) {
        build(m);
        // The animator sits on the carrier this time, not on the separate brushes, so the
        // cut-scene can move the carrier and the bus held by it.
        wash->StartAnimation = wash->thisparent->add<engine::Animator>();
        wash->StartAnimation->set_enabled(false);
        add_wash_cut_scene(*wash);
    };
    prefs().set_int("Cash", 1000);
    begin();
    drive_into(at("CarWash"));
    const double started = now() + 2;  // the cut-scene set-up follows 2 s after entry
    const Vec3 held = bus().position();
    run_until(started + errand_timing::kWashFoam + 0.05);
    EXPECT_NE(paint->color, wash->defaultcolor) << "foam";
    run_until(started + errand_timing::kWashRinse + 0.05);
    EXPECT_EQ(paint->color, wash->defaultcolor);
    EXPECT_FALSE(active("PayButton"));
    run_until(started + errand_timing::kWashPay + 0.05);
    EXPECT_TRUE(active("PayButton"));
    EXPECT_NEAR(bus().position().z, held.z + 4, 0.01) << "carried through the wash";
    wash->buyButton();
    const double paid = now();
    EXPECT_EQ(prefs().get_int("Cash"), 700);
    // The farewell is timed from the payment and not from the entry, so a player who lingers at
    // the button still gets all of it.
    run_until(paid + errand_timing::kWashFarewell - 0.1);
    EXPECT_FALSE(completed());
    run_until(paid + errand_timing::kWashFarewell + 0.1);
    EXPECT_TRUE(completed());
}

// ---- Shop -----------------------------------------------------------------------------------

class ShopTest : public Errands {
  public:
    ShopKeeper* shop = nullptr;

    ShopTest() {
        level = [this](MissionScene& m) {
            engine::Scene& s = *m.scene;
            auto& t = contact_scene::trigger_box(s, "Shop", "", lane(1));
            shop = &t.add<ShopKeeper>();
            walker(m, "Walker", "Character");
            walker(m, "Dog", "Untagged");
            shop->character = &at_scene(s, "Walker");
            auto& place = mission_fixture::marker(s, "CharacterP", lane(1) + Vec3{1, 1, 3});
            place.set_euler({0, 180, 0});
            shop->CharacterP = &place;
            shop->Camera = &hidden(s, "ShopCamera");
            shop->Cinematic = &hidden(s, "ShopCinematic");
            shop->BusCamera = &hidden(s, "ShopBusCamera");
            shop->Bus = &hidden(s, "BusOnSale");
            shop->Button = &hidden(s, "BuyButton");
            shop->Circle = &s.create("ShopCircle");
            shop->text = &hidden(s, "ShopText");
            shop->gamemanager = m.gm;
            shop->ObjectsDisbale = {&s.create("Joystick"), nullptr};
            shop->StartAnimation = &off_animator(s, "ShopAnimation");
        };
    }
    static SceneObject& at_scene(engine::Scene& s, const char* name) {
        return *s.find_including_inactive(name);
    }
};

TEST_F(ShopTest, OnlyTheDriverOnFootCounts) {
    begin();
    // Neither visitor may start the shop: the dog has the wrong tag and the bus is not on foot.
    // 1.5 s is past the 1 s delay, so a started cut-scene would have shown its camera.
    walk_into("Dog", "Shop");
    drive_into(at("Shop"));
    seconds(1.5);
    EXPECT_TRUE(active("ShopCircle"));
    EXPECT_FALSE(active("ShopCamera"));
}

TEST_F(ShopTest, EntryPlaysTheCutSceneAndEveryEntryReplaysIt) {
    begin();
    // Unlike the wash, the shop can be visited again, so the second pass must go exactly as the
    // first. The circle goes on entry and the rest follows 1 s later.
    for (int entry = 1; entry <= 2; ++entry) {
        walk_into("Walker", "Shop");
        const double entered = now();
        EXPECT_FALSE(active("ShopCircle")) << entry;
        run_until(entered + 0.9);
        EXPECT_FALSE(active("ShopCamera"));
        run_until(entered + 1.05);
        const Vec3 p = at("Walker").position(), want = at("CharacterP").position();
        EXPECT_NEAR(p.x, want.x, 1e-3);
        EXPECT_NEAR(p.z, want.z, 1e-3);
        EXPECT_TRUE(at("ShopAnimation").get<engine::Animator>()->enabled());
        EXPECT_TRUE(active("ShopCamera"));
        EXPECT_TRUE(active("ShopCinematic"));
        EXPECT_FALSE(active("Joystick"));
        EXPECT_TRUE(active("BusOnSale"));
        EXPECT_TRUE(active("ShopText"));
        shop->EnableButton();
        EXPECT_TRUE(active("BuyButton"));
        EXPECT_FALSE(active("ShopText"));
        // Put back as it was, and walk in again.
        walk_away("Walker");
        // The second pass checks the same objects, and a state left over from the first would let
        // it succeed without the shop doing anything.
        for (const char* o : {"ShopCircle", "Joystick"}) at(o).set_active(true);
        for (const char* o : {"ShopCamera", "ShopCinematic", "BusOnSale", "BuyButton"})
            at(o).set_active(false);
    }
}

class ShopPayment : public ShopTest, public ::testing::WithParamInterface<Payment> {};

// The price is 1500 and is charged when the cash is above it: 2000 leaves 500 and 1501 leaves 1.
// At 1500 or 0 nothing is taken, and the bus is handed over all the same.
TEST_P(ShopPayment, BuysBusOneChargingOnlyAboveThePrice) {
    prefs().set_int("Cash", GetParam().cash);
    prefs().set_int("Truck", 0);
    begin();
    walk_into("Walker", "Shop");
    seconds(1.1);
    shop->EnableButton();
    shop->buyButton();
    const double bought = now();
    EXPECT_EQ(prefs().get_int("Cash"), GetParam().left);
    EXPECT_EQ(prefs().get_int("Buybus"), 1);
    EXPECT_EQ(prefs().get_int("Truck"), 1);
    EXPECT_TRUE(active("ShopBusCamera"));
    EXPECT_FALSE(active("ShopCamera"));
    EXPECT_FALSE(active("BuyButton"));
    run_until(bought + 2.9);
    EXPECT_FALSE(completed());
    run_until(bought + 3.05);
    EXPECT_TRUE(completed());
}

INSTANTIATE_TEST_SUITE_P(ShopKeeper, ShopPayment,
                         ::testing::Values(Payment{2000, 500}, Payment{1500, 1500},
                                           Payment{1501, 1}, Payment{0, 0}));

TEST_F(ShopTest, PlaysThroughWithOnlyTheBuyButton) {
    auto build = level;
    level = [&](MissionScene& m) {
        build(m);
        add_shop_cut_scene(*shop);
    };
    begin();
    walk_into("Walker", "Shop");
    // The cut-scene's clock starts with the delayed set-up, 1 s after the entry, so its cue times
    // are counted from there.
    const double started = now() + 1;
    run_until(started + errand_timing::kShopBuy - 0.1);
    EXPECT_FALSE(active("BuyButton"));
    run_until(started + errand_timing::kShopBuy + 0.05);
    EXPECT_TRUE(active("BuyButton"));
    shop->buyButton();
    seconds(3.1);
    EXPECT_TRUE(completed());
}

// ---- Principal ------------------------------------------------------------------------------

class PrincipalTest : public Errands {
  public:
    Principal* principal = nullptr;

    PrincipalTest() {
        level = [this](MissionScene& m) {
            engine::Scene& s = *m.scene;
            auto& t = contact_scene::trigger_box(s, "Office", "", lane(2));
            principal = &t.add<Principal>();
            walker(m, "Walker", "Character");
            principal->character = s.find_including_inactive("Walker");
            principal->CharacterP =
                &mission_fixture::marker(s, "CharacterP", lane(2) + Vec3{0, 1, 2});
            principal->Camera = &hidden(s, "OfficeCamera");
            principal->Cinematic = &hidden(s, "OfficeCinematic");
            principal->Circle = &s.create("OfficeCircle");
            principal->gamemanager = m.gm;
            principal->StartAnimation = &off_animator(s, "OfficeAnimation");
            // The arrows start the opposite way round to how they must end: taking the cash hides
            // the character's and shows the bus's.
            principal->Character_arrow = &s.create("Character_arrow");
            principal->Bus_arrow = &hidden(s, "Bus_arrow");
            principal->Bus_Point = &hidden(s, "Bus_Point");
            principal->TakeButton = &hidden(s, "TakeButton");
            principal->cashimage = &s.create("cashimage");
            principal->typing = &hidden(s, "typing");
            principal->ObjectsDisbale = {&s.create("Joystick")};
            principal->EnableObjects = {&hidden(s, "BusArrowSign")};
            // Here the image components are switched and not their objects, so the checks below
            // read enabled().
            principal->disableimage = {&s.create("CoinsIcon").add<engine::Image>(),
                                       &s.create("TimerIcon").add<engine::Image>()};
        };
    }
    bool images_shown() {
        return at("CoinsIcon").get<engine::Image>()->enabled() &&
               at("TimerIcon").get<engine::Image>()->enabled();
    }
    // Not simply the opposite of images_shown(): with one icon on and one off both return false,
    // so a half-done change fails either check.
    bool images_hidden() {
        return !at("CoinsIcon").get<engine::Image>()->enabled() &&
               !at("TimerIcon").get<engine::Image>()->enabled();
    }
};

TEST_F(PrincipalTest, TakingTheCashAddsExactlyFiveHundredAndPointsBackToTheBus) {
    prefs().set_int("Cash", 77);
    begin();
    drive_into(at("Office"));  // the bus is not the driver on foot
    seconds(1.2);
    EXPECT_TRUE(active("OfficeCircle"));

    walk_into("Walker", "Office");
    EXPECT_FALSE(active("OfficeCircle"));
    seconds(1.05);
    EXPECT_TRUE(active("OfficeCamera"));
    EXPECT_TRUE(active("OfficeCinematic"));
    EXPECT_FALSE(active("Joystick"));
    EXPECT_TRUE(images_hidden());
    EXPECT_TRUE(active("typing"));
    EXPECT_TRUE(at("OfficeAnimation").get<engine::Animator>()->enabled());

    // takecash() brings up the button; the money itself comes with enableBusPoint().
    principal->takecash();
    EXPECT_TRUE(active("TakeButton"));
    EXPECT_FALSE(active("typing"));

    principal->enableBusPoint();
    // 77 + 500. Starting from a balance other than zero shows that the pay is added to the cash
    // and does not replace it.
    EXPECT_EQ(prefs().get_int("Cash"), 577);
    EXPECT_TRUE(at("OfficeAnimation").get<engine::Animator>()->trigger_set("change"));
    EXPECT_TRUE(active("Bus_arrow"));
    EXPECT_TRUE(active("Bus_Point"));
    EXPECT_FALSE(active("Character_arrow"));
    EXPECT_FALSE(active("OfficeCinematic"));
    EXPECT_FALSE(active("TakeButton"));
    EXPECT_FALSE(active("cashimage"));
    EXPECT_TRUE(images_shown());
    EXPECT_TRUE(active("BusArrowSign"));
    EXPECT_FALSE(active("OfficeCamera"));

    principal->finish();
    EXPECT_TRUE(completed());
}

TEST_F(PrincipalTest, ThePayOnABalanceNearTheTopOfTheIntegersStopsThere) {
    // 500 more would pass INT_MAX by 400, and overflow of a signed int is undefined behaviour in
    // C++. The pay is therefore cut to the 100 that still fit.
    prefs().set_int("Cash", INT_MAX - 100);
    begin();
    principal->enableBusPoint();
    EXPECT_EQ(prefs().get_int("Cash"), INT_MAX);
}

TEST_F(PrincipalTest, PlaysThroughWithOnlyTheTakeButton) {
    auto build = level;
    level = [&](MissionScene& m) {
        build(m);
        add_principal_cut_scene(*principal);
    };
    begin();
    walk_into("Walker", "Office");
    const double started = now() + 1;
    run_until(started + errand_timing::kPrincipalOffer - 0.1);
    EXPECT_TRUE(active("typing"));
    EXPECT_FALSE(active("TakeButton"));
    run_until(started + errand_timing::kPrincipalOffer + 0.05);
    EXPECT_TRUE(active("TakeButton"));
    EXPECT_FALSE(active("typing"));
    principal->enableBusPoint();
    const double taken = now();
    run_until(taken + errand_timing::kPrincipalFarewell - 0.1);
    EXPECT_FALSE(completed());
    run_until(taken + errand_timing::kPrincipalFarewell + 0.1);
    EXPECT_TRUE(completed());
}

// ---- Attachments ----------------------------------------------------------------------------

struct TowCase {
    int truck;
    // Index of the tow bar expected to show, which is also the bus expected to be driven.
    int shown;  // -1: none
};

class TowAttachment : public Errands, public ::testing::WithParamInterface<TowCase> {};

TEST_P(TowAttachment, ShowsTheOneOfTheStoredBus) {
    prefs().set_int("Truck", GetParam().truck);
    level = [](MissionScene& m) {
        auto& tow = m.scene->create("TowBuses").add<TowBusActiv>();
        for (int k = 0; k < 4; ++k)
            tow.towBus.emplace_back(&hidden(*m.scene, "Tow" + std::to_string(k)));
    };
    set_mode(Mode::Free);
    start_mission();
    // All four are checked, so a second tow bar left on fails the test as surely as a wrong one.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(active("Tow" + std::to_string(k)), k == GetParam().shown) << k;
    // The stored number is clamped to the four entries: 9 gives 3 and -2 gives 0. Comparing with
    // currentBus makes sure that the game and the tow bar clamp alike.
    EXPECT_EQ(gm().currentBus, GetParam().shown) << "the tow bar fits the bus driven";
}

// An edited store's bus past either end of the list: the bus driven and its tow bar agree.
INSTANTIATE_TEST_SUITE_P(TowBusActiv, TowAttachment,
                         ::testing::Values(TowCase{2, 2}, TowCase{0, 0}, TowCase{3, 3},
                                           TowCase{9, 3}, TowCase{-2, 0}));

TEST(TrolleyActivatorTest, ShowsTheTrolleyAtTheIndexAndIgnoresOthers) {
    testing_support::TestEngine e;
    TrolleyActivator* trolleys = nullptr;
    e.start([&](engine::Scene& s) {
        trolleys = &s.create("Bus").add<TrolleyActivator>();
        trolleys->Trolleys = {&hidden(s, "T0"), &hidden(s, "T1")};
    });
    e.frames(1);
    // The list holds two entries, so 5 and -1 point outside it. The valid call comes last to show
    // that the bad ones did not get in its way.
    trolleys->ActivateTrolley(5);
    trolleys->ActivateTrolley(-1);
    trolleys->ActivateTrolley(1);
    EXPECT_FALSE(e->scene().find_including_inactive("T0")->active_self());
    EXPECT_TRUE(e->scene().find_including_inactive("T1")->active_self());
}

TEST(DummyManagerTest, ShowsItsObjectThreeSecondsAfterTheStart) {
    testing_support::TestEngine e;
    SceneObject* shown = nullptr;
    e.start([&](engine::Scene& s) {
        shown = &hidden(s, "WaitingBus");
        s.create("Dummy").add<DummyManager>().bus = shown;
    });
    e.frames(1);
    // Read after the first frame, when the component is running; the 0.05 s on either side of 3 s
    // absorb that frame.
    const double started = e->clock().time;
    while (e->clock().time < started + 2.95) e.frames(1);
    EXPECT_FALSE(shown->active_self());
    while (e->clock().time < started + 3.05) e.frames(1);
    EXPECT_TRUE(shown->active_self());
}

// ---- A car pulling out ----------------------------------------------------------------------

TEST_F(Errands, ACarPullingOutTellsTheDriverToWait) {
    level = [](MissionScene& m) {
        // The trigger and the car are separate objects: entering the one starts the animator of
        // the other and tells the driver to wait.
        auto& t = contact_scene::trigger_box(*m.scene, "CarAhead", "", lane(3));
        t.add<runingCar>().ThisAnimation = &off_animator(*m.scene, "ParkedCar");
    };
    begin();
    drive_into(at("CarAhead"));
    EXPECT_EQ(notification(), "Stop here and Wait");
    EXPECT_TRUE(at("ParkedCar").get<engine::Animator>()->enabled());
}

}  // namespace
