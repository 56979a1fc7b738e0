// The menu controller on its own: a scene that leaves references unset (or sets fewer buses and
// buttons than the rules expect) must still run every operation without harm.
#include "shell/MainMeny.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "shell/bus_lock_record.h"
#include "shell/pref_keys.h"
#include "support/test_engine.h"

using testing_support::TestEngine;

namespace {
// Runs the operations back to back with no frame between them, so each must cope with whatever the
// one before left behind. The order matters near the end: Select_Level(3) and
// Select_parking_Level(4) follow LoadLevel(1), and the test below expects exactly 3 and 4 in the
// stored Level and PLevel.
void run_every_operation(MainMeny& m) {
    m.PlayPressed();
    m.TruckBack();
    m.Next();
    m.Prev();
    m.PurchasePlane();
    m.SelectTruck();
    m.watch_Video();
    m.watch_Video_coins();
    m.Pick_And_Drop_Selection();
    m.LoadLevel(1);
    m.LevelBack();
    m.Parking_Selection();
    m.OnSettingsPressed();
    m.SoundOff();
    m.SoundOn();
    m.musicoff();
    m.musicOn();
    m.select_control(0);
    m.Select_Quality(2);
    m.SettingsCLosed();
    m.QuitPressed();
    m.QuitNo();
    m.PrivacyPolicy();
    m.MoreGames();
    m.OnAndroidTextSharingClick();
    m.Select_Level(3);
    m.Select_parking_Level(4);
    m.Free_Mode_Selection();
}
}  // namespace

TEST(MainMenyAlone, RunsEveryOperationWithNothingSet) {
    TestEngine e;
    MainMeny* m = nullptr;
    // The object carries this one component and nothing assigns its fields, so the menu runs with
    // its references unset.
    e.start([&](engine::Scene& s) { m = &s.create("MainMeny").add<MainMeny>(); });
    e.frames(1);
    run_every_operation(*m);
    MainMeny::apply_reward(*e, 1);
    e.frames(1);
    EXPECT_EQ(e->prefs().get_int(keys::Level), 3);
    EXPECT_EQ(e->prefs().get_int(keys::PLevel), 4);
    EXPECT_TRUE(e->prefs().has_key(keys::levelComplete));
    // The scene changes within these 2.1 s, so m, which points into the menu scene, must not be
    // used after this line.
    e.seconds(2.1);
    EXPECT_EQ(e->scene().index(), 2) << "the mission still starts";
}

// The stored mark 19 lies far beyond the three buttons, whose indexes are 0 to 2. All three must
// open and the last, index 2, must take the selected picture, with no access past the list.
TEST(MainMenyAlone, FewerButtonsThanTheStoredMarkAndAnEmptyGarage) {
    TestEngine e;
    MainMeny* m = nullptr;
    std::vector<engine::SceneObject*> buttons;
    e.start([&](engine::Scene& s) {
        m = &s.create("MainMeny").add<MainMeny>();
        for (int i = 0; i < 3; ++i) {
            auto& b = s.create("Level " + std::to_string(i));
            b.add<engine::Image>();
            b.add<engine::Button>();
            s.create("lock", &b);  // no second child: the lock mark is missing
            m->LevelButtons.push_back(b);
            buttons.push_back(&b);
        }
        m->Selectedlevel.name = "Selectedlevel";
    });
    // The mark has to be stored before Pick_And_Drop_Selection, which decides from it which
    // buttons open.
    e->prefs().set_int(keys::levelComplete, 19);
    e.frames(1);
    m->Pick_And_Drop_Selection();
    for (auto* b : buttons) EXPECT_TRUE(b->get<engine::Button>()->clickable);
    EXPECT_EQ(buttons[2]->get<engine::Image>()->picture.name, "Selectedlevel");
    EXPECT_EQ(m->currentBus, 0);
    EXPECT_TRUE(load_bus_lock_record(e->prefs()).has_value())
        << "an empty garage still writes its (empty) record";
}
