// The stars a won career mission shows on its win panel, for runs a player drives: the first
// school run played quickly and cleanly, slowly, into the traffic and the kerbs, and with a stamp
// on the brake while the children are aboard. Each run goes through the menu and the player's own
// inputs (the arrow keys, the buttons on screen); the autoplayer only finishes the level off.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"

namespace {

struct RunResult {
    int status;
    std::string out, err;
};

RunResult run_script(const std::string& script) {
    static int counter = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("zephyran-stars-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    auto parsed = app::parse_options({"--headless", "--fresh", "--data-dir", dir.string()});
    EXPECT_FALSE(parsed.error);
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = app::run_headless(parsed.options, in, out, err);
    std::filesystem::remove_all(dir);
    return {status, out.str(), err.str()};
}

// From the menu into career level 0, past its mission card.
const char* const kToTheFirstSchoolRun =
    "until scene 1 timeout 5\n"
    "click PlayPressed\n"
    "click SelectTruck\n"
    "click Pick_And_Drop_Selection\n"
    "click Select_Level 0\n"
    "until scene 2 timeout 5\n"
    "until clickable StartGame timeout 15\n"
    "click StartGame\n";

// To the first stop, the children in: the way on is shown again.
const char* const kChildrenBoarded =
    "driveto CareerLevel0/Route/Checkpoint1 timeout 60\n"
    "driveto CareerLevel0/Stop1/Trigger timeout 60\n"
    "until clickable OpenDoorPanel timeout 10\n"
    "click OpenDoorPanel\n"
    "until active HUD/arrow/Glyph timeout 15\n";

TEST(MissionStars, AWonRunShowsItsStarsAndWhatCostTheMissingOnes) {
    struct Case {
        const char* run;
        std::string drive;  // what the player does before the autoplayer finishes the level
        const char* stars;
        const char* missed;
        int stored;
    };
    const Case cases[] = {
        {"fast and clean", "", "\u2605\u2605\u2605", "Every star earned!", 3},
        {"slow", "wait 75\n", "\u2605\u2605\u2606", "Took 2:46 of 3:00", 2},
        {"into the kerbs", "key up down\nwait 12\nkey up up\n", "\u2605\u2605\u2606", "4 hits", 2},
        {"a stamp on the brake with the children aboard",
         std::string(kChildrenBoarded) + "wait 1\nhold up 5\nhold down 3\n", "\u2605\u2605\u2606",
         "Hard stop with children aboard", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        const std::string script =
            std::string(kToTheFirstSchoolRun) + c.drive +
            "autoplay keys timeout 300\n"
            "until active levelWinPanel timeout 10\n"
            "expect text levelWinPanel/Card/Stars \"" +
            c.stars + "\"\n" + "expect text levelWinPanel/Card/StarsMissed \"" + c.missed + "\"\n" +
            "expect pref CareerStars0 " + std::to_string(c.stored) + "\n";
        const RunResult r = run_script(script);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
    }
}

}  // namespace
