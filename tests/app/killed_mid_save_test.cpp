// A game killed at any moment of a purchase, the bus gift or a level's completion: after the next
// start, the coins are never gone without what they bought, nor a level open without its reward.
// Each case plays as a player does (menu clicks, the level driven to its end) in a child process
// that kills itself right after the Nth commit of the store, for every N until the play ends by
// itself; then the game starts again on what was left, and the store is read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "platform/store/sqlite_preference_store.h"
#include "platform/temp_dir.h"
#include "shell/bus_lock_record.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKilled = 128 + SIGKILL;
constexpr int kMostCommits = 120;

// Runs the game headless on `dir` in a child process; its exit status (128 + signal when killed).
int run_game(const fs::path& dir, const std::string& script, int stop_after_commits = 0) {
    std::vector<std::string> args{"--headless", "--data-dir", dir.string()};
    if (stop_after_commits > 0) {
        args.push_back("--stop-after-commits");
        args.push_back(std::to_string(stop_after_commits));
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto parsed = app::parse_options(args);
        if (parsed.error) ::_exit(3);
        std::istringstream in(script);
        std::ostringstream out, err;
        ::_exit(app::run_headless(parsed.options, in, out, err));
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The watched keys as "Key=value" (or "Key=-" when missing), and the buses the record owns.
std::string summary(const fs::path& dir, const std::vector<std::string>& keys, bool owned_buses) {
    auto opened = engine::SqlitePreferenceStore::open(dir / "prefs.sqlite3", nullptr);
    if (!opened.store) return "no store: " + opened.reason;
    std::string text;
    for (const auto& key : keys) {
        const auto value = opened.store->lookup(key);
        text += key + "=" + (value ? value->to_text() : "-") + " ";
    }
    if (!owned_buses) return text;
    text += "owned=";
    for (const bool owned : load_bus_lock_record(*opened.store).value_or(std::vector<bool>{}))
        text += owned ? '1' : '0';
    return text;
}

void copy_store(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

struct KillCase {
    const char* name;
    std::string setup;  // played to its end once, on a fresh store
    std::string play;   // killed after each of its commits in turn
    std::vector<std::string> keys;
    bool owned_buses;  // the buses of the bus-lock record too
    // Every state the store may be found in after the next start: the first is the one before the
    // play, the last the one after it.
    std::vector<std::string> allowed;
    // Where the next start changes the watched keys itself, the states the kill may leave.
    std::vector<std::string> allowed_when_killed = {};
};

const std::string kMenu = "until scene 1 timeout 5\n";
const std::string kToLevel =
    kMenu +
    "click PlayPressed\nclick SelectTruck\nclick Pick_And_Drop_Selection\nclick Select_Level ";

std::vector<KillCase> kill_cases() {
    return {
        {"GaragePurchase",
         "pref set Cash int 2000\n" + kMenu,
         kMenu + "click PlayPressed\nclick Next\nclick PurchasePlane\nexpect pref Cash 0\n",
         {"Cash"},
         true,
         {"Cash=2000 owned=1000", "Cash=0 owned=1100"}},
        {"ShopErrand",
         "pref set Cash int 2000\npref set Truck int 0\npref set levelComplete int 6\n" + kMenu,
         kToLevel + "6\nuntil scene 2 timeout 5\nautoplay\nexpect active levelWinPanel\n",
         {"Cash", "Buybus", "Truck", "levelComplete", "OwedReward"},
         false,
         {"Cash=2000 Buybus=- Truck=0 levelComplete=6 OwedReward=- ",
          "Cash=500 Buybus=2 Truck=1 levelComplete=6 OwedReward=- ",
          "Cash=1000 Buybus=2 Truck=1 levelComplete=7 OwedReward=0 "}},
        {"BusGift",
         "pref set Truck int 0\npref set levelComplete int 2\n" + kMenu,
         kToLevel + "2\nuntil scene 2 timeout 5\nexpect pref Onceinlife 1\n",
         {"Onceinlife", "Truck", "GiftRideFrom"},
         false,
         // The menu ends the gift's free ride: the player's own bus comes back.
         {"Onceinlife=- Truck=0 GiftRideFrom=- ", "Onceinlife=1 Truck=0 GiftRideFrom=-1 "},
         {"Onceinlife=- Truck=0 GiftRideFrom=- ", "Onceinlife=1 Truck=1 GiftRideFrom=0 "}},
        {"LevelCompletion",
         "pref set Cash int 0\npref set Truck int 0\npref set levelComplete int 0\n" + kMenu,
         kToLevel + "0\nuntil scene 2 timeout 5\nautoplay\nexpect active levelWinPanel\n",
         {"Cash", "levelComplete", "OwedReward"},
         false,
         {"Cash=0 levelComplete=0 OwedReward=- ", "Cash=500 levelComplete=1 OwedReward=0 "}},
    };
}

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class KilledMidSave : public testing::TestWithParam<KillCase> {};

TEST_P(KilledMidSave, TheNextStartFindsAWholeState) {
    const KillCase& c = GetParam();
    TempDir root;
    const fs::path prepared = root.path() / "prepared";
    fs::create_directories(prepared);
    ASSERT_EQ(run_game(prepared, c.setup), 0);
    const std::set<std::string> allowed(c.allowed.begin(), c.allowed.end());
    std::set<std::string> seen;

    bool ended_by_itself = false;
    for (int n = 1; n <= kMostCommits && !ended_by_itself; ++n) {
        const fs::path dir = root.path() / std::to_string(n);
        fs::create_directories(dir);
        copy_store(prepared, dir);
        const int status = run_game(dir, c.play, n);
        ended_by_itself = status == 0;
        ASSERT_TRUE(ended_by_itself || status == kKilled)
            << "killed after commit " << n << ": the play ended with status " << status;
        if (!c.allowed_when_killed.empty()) {
            const std::string left = summary(dir, c.keys, c.owned_buses);
            EXPECT_NE(std::find(c.allowed_when_killed.begin(), c.allowed_when_killed.end(), left),
                      c.allowed_when_killed.end())
                << "killed after commit " << n << ", the store holds " << left;
        }
        ASSERT_EQ(run_game(dir, kMenu), 0) << "the start after a kill after commit " << n;
        const std::string state = summary(dir, c.keys, c.owned_buses);
        EXPECT_TRUE(allowed.contains(state))
            << "killed after commit " << n << ", the next start found " << state;
        seen.insert(state);
        fs::remove_all(dir);
    }
    EXPECT_TRUE(ended_by_itself) << "the play made more than " << kMostCommits << " commits";
    // Kills came before, between and after the play's saves.
    EXPECT_EQ(seen, allowed);
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledMidSave, testing::ValuesIn(kill_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
