// The end of the bus gift's free ride gives back the bus the player had chosen, and only a ride
// that was really begun does: a marker the game never wrote leaves the chosen bus alone.
#include "shell/gift_ride.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/store/memory_preference_store.h"

namespace {

TEST(GiftRide, EndingItGivesBackTheBusItBeganFrom) {
    engine::MemoryPreferenceStore prefs;
    prefs.set_int("Truck", 1);
    gift_ride::begin(prefs, 1);
    prefs.set_int("Truck", 2);  // the gift bus, for the ride
    ASSERT_TRUE(gift_ride::is_on(prefs));
    gift_ride::end(prefs);
    EXPECT_EQ(prefs.get_int("Truck"), 1);
    EXPECT_FALSE(gift_ride::is_on(prefs));
    gift_ride::end(prefs);  // over already: nothing more changes
    EXPECT_EQ(prefs.get_int("Truck"), 1);
}

TEST(GiftRide, AMarkerNoRideLeftLeavesTheChosenBus) {
    struct Case {
        const char* what;
        std::function<void(engine::PreferenceStore&)> store;
    };
    const Case cases[] = {
        {"no marker", [](engine::PreferenceStore&) {}},
        {"a ride that ended", [](engine::PreferenceStore& p) { p.set_int("GiftRideFrom", -1); }},
        {"a text", [](engine::PreferenceStore& p) { p.set_string("GiftRideFrom", "garbled"); }},
        {"a float", [](engine::PreferenceStore& p) { p.set_float("GiftRideFrom", 2.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MemoryPreferenceStore prefs;
        prefs.set_int("Truck", 3);
        c.store(prefs);
        EXPECT_FALSE(gift_ride::is_on(prefs));
        gift_ride::end(prefs);
        EXPECT_EQ(prefs.get_int("Truck"), 3);
    }
}

}  // namespace
