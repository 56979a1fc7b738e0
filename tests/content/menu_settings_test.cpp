// Settings marks and their effect on the engine, web links and sharing.
#include "menu_fixture.h"

TEST_F(MenuTest, QualityChoiceIsStoredMarkedAndHandedToTheEngine) {
    struct Case {
        int value;
        const char *low, *medium, *high;
    };
    // 3 is no choice of the panel: it is still handed on, and the marks stay as they were (high).
    const Case cases[] = {{2, "unselect", "select", "unselect"},
                          {0, "select", "unselect", "unselect"},
                          {4, "unselect", "unselect", "select"},
                          {3, "unselect", "unselect", "select"}};
    start_menu();
    MainMeny& m = menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m.Select_Quality(c.value);
        EXPECT_EQ(prefs().get_int(keys::quality), c.value);
        EXPECT_EQ(device().quality_level(), c.value);
        EXPECT_EQ(picture_of(m.lowquality), c.low);
        EXPECT_EQ(picture_of(m.medquality), c.medium);
        EXPECT_EQ(picture_of(m.highquality), c.high);
    }
    // The last case left 3 in the store, so this start works from a level that none of the three
    // pictures stands for.
    restart_menu();
    EXPECT_EQ(device().quality_level(), 3) << "the next start applies the stored level";
}

TEST_F(MenuTest, ControlChoiceMarksSteeringOnlyForZero) {
    struct Case {
        int value;
        bool steering;
    };
    // 0 comes a second time after 1 to show that the steering mark returns; 7 shows that a value
    // other than 0 marks the buttons.
    const Case cases[] = {{0, true}, {1, false}, {0, true}, {7, false}};
    start_menu();
    MainMeny& m = menu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m.select_control(c.value);
        EXPECT_EQ(prefs().get_int(keys::control), c.value);
        EXPECT_EQ(picture_of(m.steeringcontrol), c.steering ? "select" : "unselect");
        EXPECT_EQ(picture_of(m.buttoncontrol), c.steering ? "unselect" : "select");
    }
}

TEST_F(MenuTest, StoredMusicAndSoundAreAppliedAtTheNextStart) {
    start_menu();
    menu().musicoff();
    menu().SoundOff();
    EXPECT_FLOAT_EQ(menu().mainmenumusic1->volume, 0);
    EXPECT_FLOAT_EQ(menu().mainmenumusic2->volume, 0);
    restart_menu();
    MainMeny& m = menu();
    EXPECT_FLOAT_EQ(m.mainmenumusic1->volume, 0);
    EXPECT_FLOAT_EQ(m.mainmenumusic2->volume, 0);
    // The visible button is the change on offer, not the present state: at volume 0 musicOnbtn
    // shows and musicOffbtn is hidden.
    EXPECT_TRUE(m.musicOnbtn->active_self());
    EXPECT_FALSE(m.musicOffbtn->active_self());
    // Sound is the engine-wide volume, music the volume of the two sources.
    EXPECT_FLOAT_EQ(game_.audio().volume, 0);
    EXPECT_TRUE(m.soundOnbtn->active_self());
    EXPECT_FALSE(prefs().get_float(keys::onstart) == 0) << "the first-run block ran only once";

    // Any non-zero music value counts as on.
    prefs().set_float(keys::music, 0.25f);
    restart_menu();
    // The stored 0.25 works as a switch, not a level: both sources come up at 1.
    EXPECT_FLOAT_EQ(menu().mainmenumusic1->volume, 1);
    EXPECT_FLOAT_EQ(menu().mainmenumusic2->volume, 1);
    EXPECT_TRUE(menu().musicOffbtn->active_self());
    EXPECT_FLOAT_EQ(game_.audio().volume, 0) << "sound stays off";
}

TEST_F(MenuTest, LinksOpenTheBuildsAddresses) {
    start_menu();
    menu().PrivacyPolicy();
    menu().MoreGames();
    EXPECT_EQ(device().opened_urls(),
              (std::vector<std::string>{ZEPHYRAN_PRIVACY_URL, ZEPHYRAN_MORE_GAMES_URL}));
}

TEST_F(MenuTest, ShareSendsTheMessageAtTheEndOfTheFrame) {
    start_menu();
    menu().OnAndroidTextSharingClick();
    EXPECT_TRUE(share().requests().empty());
    frames(1);
    // ASSERT, because front() below needs an entry.
    ASSERT_EQ(share().requests().size(), 1u);
    const auto& r = share().requests().front();
    EXPECT_EQ(r.subject,
              "Hey I am playing this awesome new game called ZEPHYRAN,do give it try and enjoy \n");
    EXPECT_EQ(r.title, "TITLE");
    EXPECT_EQ(r.text, ZEPHYRAN_STORE_URL);
    // Further frames would expose a request that is sent again every frame.
    frames(3);
    EXPECT_EQ(share().requests().size(), 1u);
}
