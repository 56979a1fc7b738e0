// A game pad in the player's hands rumbles at a knock of the bus (once a counted knock) and at a
// stop as the door opens: the whole game played headless through the player's keys and the
// panels' buttons, the recording device keeping each rumble.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

#include "app/runner.h"
#include "app/script.h"
#include "content/scene_table.h"
#include "platform/core/engine.h"
#include "platform/core/services.h"
#include "platform/store/memory_preference_store.h"

namespace {

using engine::Rumble;

class PadRumble : public ::testing::Test {
  protected:
    PadRumble()
        : game(std::make_unique<engine::MemoryPreferenceStore>(),
               engine::headless_services(engine::AdsMode::Auto, 4096)) {
        content::install(game);
        game.start(0);
    }
    int run(const std::string& text) {
        automation::Runner r(game, {}, out, err);
        return r.run(automation::split_script(text));
    }
    long count(Rumble kind) {
        const auto& all = dynamic_cast<engine::RecordingDevice&>(game.device()).rumbles();
        return std::count(all.begin(), all.end(), kind);
    }

    engine::Engine game;
    std::ostringstream out, err;
};

TEST_F(PadRumble, AKnockRumblesOnceAsItIsCounted) {
    ASSERT_EQ(run("pref set PlevelComplete int 3\nuntil scene 1 timeout 5\nclick PlayPressed\n"
                  "click SelectTruck\nclick Parking_Selection\nclick Select_parking_Level 3\n"
                  "until scene 2 timeout 5\n"),
              0)
        << err.str();
    EXPECT_EQ(count(Rumble::Hit), 0) << "no knock yet";
    // Into the first cone, held against it: one knock, one rumble.
    ASSERT_EQ(run("key up down\nuntil text hitChanceText \"1 / 8\" timeout 20\nwait 0.2\n"
                  "key up up\n"),
              0)
        << err.str();
    EXPECT_EQ(count(Rumble::Hit), 1);
    EXPECT_EQ(count(Rumble::Stop), 0);
    // Backed off and into it again: the second knock rumbles too.
    ASSERT_EQ(run("hold down 1.5\nkey up down\nuntil text hitChanceText \"2 / 8\" timeout 20\n"
                  "key up up\n"),
              0)
        << err.str();
    EXPECT_EQ(count(Rumble::Hit), 2);
}

TEST_F(PadRumble, TheDoorOpeningAtAStopRumbles) {
    ASSERT_EQ(run("pref set levelComplete int 0\nuntil scene 1 timeout 5\nclick PlayPressed\n"
                  "click SelectTruck\nclick Pick_And_Drop_Selection\nclick Select_Level 0\n"
                  "until scene 2 timeout 5\nuntil flag gameStart true timeout 20\n"),
              0)
        << err.str();
    EXPECT_EQ(count(Rumble::Stop), 0);
    // Played with the keys to the end: the pick stop's door and the school's each rumble once.
    ASSERT_EQ(run("autoplay keys\nexpect active levelWinPanel\n"), 0) << err.str();
    EXPECT_EQ(count(Rumble::Stop), 2);
    EXPECT_EQ(count(Rumble::Hit), 0) << "a clean run";
}

}  // namespace
