// The two level lists and the career list's choice of bus.
#include <optional>

#include "menu_fixture.h"

namespace {
struct ListCase {
    std::optional<int> stored;  // nothing: the key is missing
    int open_through;           // the highest open (and marked) button, or -1 for none
};

// Checks every button against one number: those up to open_through can be clicked and hide their
// lock, the rest are the reverse, and only the button at that number carries the mark. With -1 no
// index matches, so all are locked and none is marked.
void check_list(const std::vector<engine::Ref<engine::SceneObject>>& buttons, int open_through) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        // The index must be signed before the comparison; against an unsigned one, -1 would turn
        // into a huge number and every button would count as open.
        const int index = static_cast<int>(i);
        const bool open = index <= open_through;
        EXPECT_EQ(buttons[i]->get<engine::Button>()->clickable, open);
        EXPECT_EQ(buttons[i]->child(1)->active_self(), !open) << "child 1 is the lock mark";
        EXPECT_EQ(picture_of(*buttons[i]) == "Selectedlevel", index == open_through);
    }
}
}  // namespace

TEST_F(MenuTest, CareerListOpensLevelsUpToTheStoredMarkAndMarksIt) {
    // 40 and -3 can only come from a damaged store: the list opens what it holds, or nothing.
    const ListCase cases[] = {{std::nullopt, 0}, {0, 0}, {7, 7}, {19, 19}, {40, 19}, {-3, -1}};
    start_menu();
    // The store lasts through the whole loop and nothing removes the key, so the case with the key
    // missing has to come first.
    for (const ListCase& c : cases) {
        if (c.stored) prefs().set_int(keys::levelComplete, *c.stored);
        restart_menu();
        SCOPED_TRACE("levelComplete " + (c.stored ? std::to_string(*c.stored) : "missing"));
        menu().Pick_And_Drop_Selection();
        ASSERT_EQ(menu().LevelButtons.size(), 20u);
        check_list(menu().LevelButtons, c.open_through);
        // The stored number is kept as it is, not cut to the list: with 40 stored, button 19 is
        // the last one open, yet levelLock and the store still hold 40.
        EXPECT_EQ(menu().levelLock, c.stored.value_or(0));
        EXPECT_EQ(prefs().get_int(keys::levelComplete), c.stored.value_or(0));
    }
}

TEST_F(MenuTest, ParkingListOpensLevelsUpToTheStoredMark) {
    const ListCase cases[] = {{std::nullopt, 0}, {5, 5}, {14, 14}};
    start_menu();
    for (const ListCase& c : cases) {
        if (c.stored) prefs().set_int(keys::PlevelComplete, *c.stored);
        restart_menu();
        SCOPED_TRACE("PlevelComplete " + (c.stored ? std::to_string(*c.stored) : "missing"));
        menu().Parking_Selection();
        ASSERT_EQ(menu().PLevelButtons.size(), 15u);
        check_list(menu().PLevelButtons, c.open_through);
        EXPECT_EQ(prefs().get_int(keys::PlevelComplete), c.stored.value_or(0));
        EXPECT_FALSE(prefs().has_key(keys::levelComplete)) << "the career list was never opened";
    }
}

TEST_F(MenuTest, CareerListChangesTheBusAmongOwnedOnes) {
    // Stored before the menu starts, with buses 0 and 2 owned, so a locked bus lies between two
    // that can be chosen.
    store_record({true, false, true, false});
    start_menu();
    menu().PlayPressed();
    menu().SelectTruck();
    menu().Pick_And_Drop_Selection();
    const auto& choices = menu().LoadLevelButtons;
    ASSERT_EQ(choices.size(), 4u);
    for (std::size_t k = 0; k < choices.size(); ++k) {
        const bool owned = k == 0 || k == 2;
        SCOPED_TRACE("bus " + std::to_string(k));
        EXPECT_EQ(choices[k]->get<engine::Button>()->clickable, owned);
        EXPECT_EQ(choices[k]->child(1)->active_self(), !owned);
        EXPECT_EQ(picture_of(*choices[k]), k == 0 ? "select" : "unselect");
    }
    // Choosing a bus moves the mark from 0 to 2 and stores it, while the career list stays open.
    choices[2]->get<engine::Button>()->press();
    EXPECT_EQ(prefs().get_int(keys::Truck), 2);
    EXPECT_TRUE(menu().LevelPanel->active_self());
    EXPECT_TRUE(MainMeny::career);
    EXPECT_EQ(picture_of(*choices[2]), "select");
    EXPECT_EQ(picture_of(*choices[0]), "unselect");
    EXPECT_FALSE(choices[3]->get<engine::Button>()->press()) << "a locked bus cannot be chosen";
    // The refused press must leave the earlier choice in the store.
    EXPECT_EQ(prefs().get_int(keys::Truck), 2);
}
