// What every start of the main menu does: first-run settings, mode flags, the bus unlocks and the
// shop hand-over, and how it copes with a damaged store.
#include <climits>

#include "menu_fixture.h"

TEST_F(MenuTest, FirstStartMarksButtonsAndLowQualityAndPlaysMusic) {
    start_menu();
    MainMeny& m = menu();
    EXPECT_EQ(picture_of(m.buttoncontrol), "select");
    EXPECT_EQ(picture_of(m.steeringcontrol), "unselect");
    EXPECT_EQ(picture_of(m.lowquality), "select");
    EXPECT_EQ(picture_of(m.medquality), "unselect");
    EXPECT_EQ(picture_of(m.highquality), "unselect");
    EXPECT_EQ(device().quality_level(), 0);
    EXPECT_FLOAT_EQ(m.mainmenumusic1->volume, 1);
    EXPECT_FLOAT_EQ(m.mainmenumusic2->volume, 1);
    EXPECT_TRUE(m.mainmenumusic1->is_playing());
    EXPECT_FLOAT_EQ(game_.audio().volume, 1);
    EXPECT_EQ(stored_record(), kFirstBusOnly);
    EXPECT_EQ(m.currentBus, 0);
}

TEST_F(MenuTest, EveryStartClearsTheModeFlagsAndRunsTimeAgain) {
    MainMeny::career = true;
    MainMeny::Parking = true;
    game_.clock().time_scale = 0;  // as left by a paused mission
    start_menu();
    EXPECT_FALSE(MainMeny::career);
    EXPECT_FALSE(MainMeny::Parking);
    EXPECT_EQ(game_.clock().time_scale, 1);

    menu().Parking_Selection();
    ASSERT_TRUE(MainMeny::Parking);
    restart_menu();
    EXPECT_FALSE(MainMeny::Parking);
    EXPECT_FALSE(MainMeny::career);
}

TEST_F(MenuTest, BusOneUnlocksOnceEitherModeReachedLevelTwo) {
    struct Case {
        int level, plevel;
        bool unlocked;
    };
    const Case cases[] = {{0, 0, false}, {1, 1, false}, {2, 0, true},
                          {0, 2, true},  {2, 9, true},  {1, 14, true}};
    start_menu();
    for (const Case& c : cases) {
        store_record(kFirstBusOnly);
        prefs().set_int(keys::Level, c.level);
        prefs().set_int(keys::PLevel, c.plevel);
        restart_menu();
        SCOPED_TRACE("Level " + std::to_string(c.level) + ", PLevel " + std::to_string(c.plevel));
        EXPECT_EQ(stored_record()[1], c.unlocked);
        EXPECT_EQ(stored_record()[2], false);
        menu().Spawn(1);
        EXPECT_EQ(menu().btnSelect->active_self(), c.unlocked);
        EXPECT_EQ(menu().btnPurchase->active_self(), !c.unlocked);
    }
}

TEST_F(MenuTest, UnlockBeforeAnyRecordExistsIsKept) {
    // "Level" 2 or the shop bus on a store that has no record yet: the record written at this
    // start already has bus 1.
    prefs().set_int(keys::Level, 2);
    start_menu();
    EXPECT_EQ(stored_record(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(MenuTest, ShopBusIsEnteredOnceAndLaterStartsChangeNothing) {
    store_record(kFirstBusOnly);
    prefs().set_int(keys::Buybus, 1);
    prefs().set_int(keys::Truck, 1);
    prefs().set_int(keys::Cash, 70);
    start_menu();
    EXPECT_EQ(menu().currentBus, 1);
    EXPECT_TRUE(menu().btnSelect->active_self());
    EXPECT_EQ(prefs().get_int(keys::Buybus), 2);
    EXPECT_EQ(stored_record(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(menu().Cash, 70);

    // Were the hand-over entered again, this lock on bus 1 would be lifted.
    store_record(kFirstBusOnly);
    restart_menu();
    EXPECT_EQ(stored_record(), kFirstBusOnly);
    EXPECT_EQ(prefs().get_int(keys::Buybus), 2);
    EXPECT_EQ(prefs().get_int(keys::Truck), 1);
    EXPECT_EQ(prefs().get_int(keys::Cash), 70);
}

TEST_F(MenuTest, StoredBusOutsideTheGarageOpensOnTheFirstBus) {
    for (int truck : {4, 99, -1}) {
        prefs().set_int(keys::Truck, truck);
        if (game_.has_scene())
            restart_menu();
        else
            start_menu();
        SCOPED_TRACE(truck);
        EXPECT_EQ(menu().currentBus, 0);
        EXPECT_TRUE(at("busPanel/Buses/Bus 0").active_self());
        EXPECT_TRUE(menu().btnSelect->active_self());
        EXPECT_EQ(prefs().get_int(keys::Truck), truck) << "only the select button stores a bus";
    }
}

TEST_F(MenuTest, UnreadableRecordIsKeptAsideAndReplacedByTheInitialOne) {
    prefs().set_string(keys::PlayerData, "not a record");
    start_menu();
    EXPECT_EQ(prefs().get_string(keys::PlayerDataBad), "not a record");
    EXPECT_EQ(stored_record(), kFirstBusOnly);
    EXPECT_TRUE(menu().btnSelect->active_self());
}

// A record shorter than the garage (an empty one too) reads the rest from the garage's initial
// array, stays as it is at a menu start, and is extended to the garage's length by the next
// purchase or unlock.
TEST_F(MenuTest, AShortRecordReadsTheInitialArrayAndIsExtendedByTheNextPurchase) {
    store_record({});
    prefs().set_int(keys::Cash, 50000);
    start_menu();
    EXPECT_TRUE(menu().btnSelect->active_self()) << "bus 0 is owned, as in the initial array";
    EXPECT_EQ(stored_record(), std::vector<bool>{}) << "a menu start does not extend it";
    menu().Spawn(2);
    ASSERT_TRUE(menu().btnPurchase->active_self());
    menu().PurchasePlane();
    EXPECT_EQ(prefs().get_int(keys::Cash), 50000 - menu().busPrice[2]);
    EXPECT_EQ(stored_record(), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(menu().btnSelect->active_self());

    store_record({true, true});
    restart_menu();
    menu().Spawn(1);
    EXPECT_TRUE(menu().btnSelect->active_self());
    menu().Spawn(3);
    EXPECT_TRUE(menu().btnPurchase->active_self());
    EXPECT_EQ(stored_record(), (std::vector<bool>{true, true}));
}

TEST_F(MenuTest, TheLevelTwoUnlockExtendsAShortRecord) {
    store_record({false});
    prefs().set_int(keys::Level, 2);
    start_menu();
    EXPECT_EQ(stored_record(), (std::vector<bool>{false, true, false, false}));
    menu().Spawn(1);
    EXPECT_TRUE(menu().btnSelect->active_self());
}

TEST_F(MenuTest, RewardsReachTheMenuAndOutliveIt) {
    start_menu();
    menu().watch_Video();
    earn_reward();
    frames(1);
    EXPECT_FALSE(menu().Freemodewatchvideo2->active_self());
    restart_menu();
    EXPECT_TRUE(menu().Freemodewatchvideo2->active_self()) << "the prompt is back at every start";

    // Rewards that arrive once the menu is gone: the prompt went with it, the coins still count.
    menu().watch_Video();
    game_.load_scene(scene_index::Gameplay);
    frames(2);
    earn_reward();
    frames(1);
    EXPECT_FALSE(MainMeny::Freemodewatchvideo);
    restart_menu();
    menu().watch_Video_coins();
    game_.load_scene(scene_index::Gameplay);
    frames(2);
    earn_reward();
    frames(1);
    EXPECT_EQ(prefs().get_int(keys::Cash), 500);

    prefs().set_int(keys::Cash, INT_MAX - 100);
    MainMeny::apply_reward(game_, 2);
    EXPECT_EQ(prefs().get_int(keys::Cash), INT_MAX) << "the balance stops at the largest value";
}
