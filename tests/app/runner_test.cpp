// The headless runner's contract: exit statuses, parse errors with line numbers, conditions.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>

#include "app/headless.h"
#include "app/options.h"
#include "app/script.h"

namespace {

// What one headless run leaves behind. The tests read status as 0 when the script ran through, 1
// when a command failed in the game, and 2 when the script was refused before it started.
struct RunResult {
    int status;
    std::string out, err;
};

// Plays a script through the same option parser and entry point as a headless launch, but inside
// the test process, and returns both streams as text. The extra options follow the standard ones.
RunResult run_script(const std::string& script, std::vector<std::string> extra = {}) {
    static int counter = 0;
    // The process id keeps test processes running side by side apart, the counter keeps runs
    // within one process apart, so no run finds another's preferences.
    auto dir =
        std::filesystem::temp_directory_path() /
        ("zephyran-runner-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::vector<std::string> args{"--headless", "--fresh", "--data-dir", dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto parsed = app::parse_options(args);
    // An EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a result.
    EXPECT_FALSE(parsed.error);
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = app::run_headless(parsed.options, in, out, err);
    std::filesystem::remove_all(dir);
    return {status, out.str(), err.str()};
}

}  // namespace

TEST(Tokenizer, HandlesQuotesAndEscapes) {
    std::vector<automation::Token> t;
    EXPECT_FALSE(automation::tokenize(R"(expect text Title "a \"b\"\n\\ c")", t));
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[3].text, "a \"b\"\n\\ c");
    EXPECT_TRUE(t[3].quoted);
    // In turn: a quote never closed, an unknown escape, a quote opening in the middle of a bare
    // word, and text stuck to a closing quote.
    for (const char* bad : {R"(expect text T "open)", R"(x "a\q")", R"(x ab"c")", R"(x "a"b)"}) {
        // Tokens left by the previous bad line must not carry over into this one.
        t.clear();
        EXPECT_TRUE(automation::tokenize(bad, t)) << bad;
    }
}

TEST(Runner, ScriptsThatCannotBeParsedExitTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* line;
    } cases[] = {
        {"wait 1\n\n# fine\nfly away\n", "line 4:"},
        {"wait soon\n", "line 1:"},
        {"expect scene\n", "line 1:"},
        {"frames 1\nclick Select_Level three\n", "line 2:"},
        {"until scene 1 timeout -1\n", "line 1:"},
        {"expect text Title \"unclosed\n", "line 1:"},
        {"pref set Cash number 5\n", "line 1:"},
        {"expect flag nosuchflag true\n", "line 1:"},
    };
    for (const auto& c : cases) {
        RunResult r = run_script(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.script << " -> " << r.err;
    }
}

TEST(Runner, TheFirstBadLineIsReportedWhateverIsWrongWithIt) {
    // A bad argument on line 1 and a line that cannot even be split on line 2.
    RunResult r = run_script("wait -1\nexpect text Title \"unclosed\n");
    EXPECT_EQ(r.status, 2);
    // rfind with position 0 can match only at the start, so this asks that the message begins with
    // the line number.
    EXPECT_EQ(r.err.rfind("line 1:", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("line 2"), std::string::npos) << r.err;
}

// Each kind of argument has one rule, applied when the script is read: a number is bare and in
// its kind's range, a keyword is bare and one of its words. Nothing of the game runs first.
TEST(Runner, EveryArgumentIsCheckedForItsKindAndRangeBeforeTheGameStarts) {
    // The says field is a fragment of the message, longer where the stated limits matter. A number
    // too big for any integer type, such as 99999999999999999999, must still be called out of
    // range rather than malformed. Zero is refused as an until timeout, though wait takes it.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"wait 40000000", "out of range: seconds are 0 to 86400"},
        {"wait 1e300", "out of range"},
        {"wait -1", "out of range"},
        {"wait \"1\"", "quoted"},
        {"wait inf", "not a number"},
        {"until scene 3 timeout 1e12", "out of range"},
        {"until scene 3 timeout 0", "not a positive number"},
        {"until scene 3 timeout \"5\"", "quoted"},
        {"frames 1000000000", "out of range: a frame count is 0 to 5184000"},
        {"frames 99999999999999999999", "out of range"},
        {"frames \"1\"", "quoted"},
        {"frames 1.5", "not a whole number"},
        {"tap -5 10", "out of range: screen coordinates"},
        {"tap 10 1e9", "out of range"},
        {"tap \"10\" 10", "quoted"},
        {"drag 0 0 -1 0 1", "out of range"},
        {"drag 0 0 10 10 1e6", "out of range: seconds"},
        {"click Select_Level 3000000000", "out of range"},
        {"click Select_Level \"3\"", "quoted"},
        {"expect scene 7", "out of range: a scene index is 0 to 4"},
        {"expect scene \"1\"", "quoted"},
        {"expect orientation sideways", "not one of landscape-left"},
        {"expect orientation \"portrait\"", "quoted"},
        {"expect flag career maybe", "not one of true, false"},
        {"expect flag career \"true\"", "quoted"},
        {"key space sideways", "not one of down, up"},
        {"hold space 1e7", "out of range: seconds"},
        {"hold space \"1\"", "quoted"},
        {"key spcae down", "unknown key"},
        {"key \"a\" down", "quoted"},
        {"hold Escape 1", "unknown key"},
        {"hold \"space\" 1", "quoted"},
        {"expect near Bus 0 0 1e12 1", "out of range"},
        {"expect near Bus 0 0 0 -1", "out of range"},
        {"expect timescale -1", "out of range"},
        {"expect volume 1e300", "out of range"},
        {"pref set Cash int 3000000000", "out of range"},
        {"pref set Cash int \"5\"", "quoted"},
        {"pref set music float 1e300", "out of range: floats"},
        {"pref set Cash \"int\" 5", "quoted"},
        {"slide 99 2", "out of range: a block index is 0 to 17"},
        {"slide 1 6", "out of range: a row or column is 0 to 5"},
        {"slide 1 -1", "out of range"},
    };
    for (const auto& c : cases) {
        // The leading comment line puts the bad line at number 2. With --verbose a game that had
        // started would show in the output, which makes the empty-output check below meaningful.
        RunResult r = run_script(std::string("# first\n") + c.line + "\n", {"--verbose"});
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err.rfind("line 2: ", 0), 0u) << c.line << " -> " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.line << " -> " << r.err;
        EXPECT_EQ(r.out, "") << c.line << ": the game ran before the check";
    }
    // The edges of each range are accepted.
    RunResult edges = run_script(
        "wait 0\nframes 0\ntap 0 0\ndrag 0 0 100000 0 0\nexpect scene 0\nkey space up\nkey w down\n"
        "key 7 up\nhold shift 0\n"
        "pref set Cash int -2147483648\npref set music float 1e38\nexpect timescale 1\n"
        "until scene 0 timeout 86400\nexpect orientation launch\nexpect flag career false\n");
    // Status 0 needs every line to parse and every expect to hold. The day-long timeout costs
    // nothing, since scene 0 is still the current one and the until is met at once.
    EXPECT_EQ(edges.status, 0) << edges.err;
}

TEST(Runner, AFailedExpectExitsOneWithExpectedAndFound) {
    RunResult r = run_script("frames 2\nexpect scene 0\nexpect scene 3\nexpect scene 0\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 3"), std::string::npos);
    EXPECT_NE(r.err.find("expected: scene 3"), std::string::npos);
    EXPECT_NE(r.err.find("found:    scene 0"), std::string::npos);
}

TEST(Runner, StartsTheGameAndReachesTheMenu) {
    RunResult r = run_script(
        "until scene 0 timeout 1\nwait 3.1\nexpect scene 1\nexpect timescale 1\nexpect volume 1\n"
        "pref set Cash int 40\nexpect pref Cash 40\nexpect pref Cash 40.0\nprint pref Cash\n"
        "print pref Nothing\nexpect pref Nothing missing\nprint scene\n");
    // The integer 40 also matches 40.0, so expect pref compares numbers by value, not by their
    // text. A key that was never set matches the bare word missing.
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the three print commands write here; expects that hold stay silent.
    EXPECT_EQ(r.out, "40\nmissing\n1\n");
}

TEST(Runner, UntilGivesUpAfterItsTimeout) {
    // Scene 4 is a valid index, so the script parses, and running out of time is a failure in the
    // game: status 1, with the same "expected:" wording as a failed expect.
    RunResult r = run_script("until scene 4 timeout 0.5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("expected: scene 4"), std::string::npos);
}

// A paused game cannot be played on: the autoplayer says so at once instead of waiting for a
// result panel that cannot come.
TEST(Runner, AutoplayOnAPausedGameSaysItIsPaused) {
    RunResult paused = run_script(
        "until scene 1 timeout 5\nclick PlayPressed\nclick SelectTruck\n"
        "click Pick_And_Drop_Selection\nclick Select_Level 0\nuntil scene 2 timeout 5\n"
        "click PausePress\nautoplay timeout 30\n");
    EXPECT_EQ(paused.status, 1);
    EXPECT_NE(paused.err.find("line 8: autoplay"), std::string::npos) << paused.err;
    EXPECT_NE(paused.err.find("the game is paused"), std::string::npos) << paused.err;
    // The timeout's own message must be absent, which shows that the pause was noticed rather than
    // waited out.
    EXPECT_EQ(paused.err.find("no result panel"), std::string::npos) << paused.err;
}

TEST(Options, RejectBadValues) {
    // Only the first entry spells out its type: bare braces have none, so it fixes the element
    // type for the rest. The values sit just past a limit (1001 frames a second, a seed of 2 to
    // the 64th), are malformed, or are absent.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--fps", "0"},
                                         {"--memory-mb", "lots"},
                                         {"--ads", "sometimes"},
                                         {"--data-dir"},
                                         {"--bogus"},
                                         {"a.zs", "b.zs"},
                                         {"--seed", "-3"},
                                         {"--seed", "1e20"},
                                         {"--seed", "2.5"},
                                         {"--seed", "18446744073709551616"},
                                         {"--seed", ""},
                                         {"--fps", "1001"},
                                         {"--fps", "1e3"},
                                         {"--fps", "99999999999"},
                                         {"--memory-mb", "0"},
                                         {"--memory-mb", "4294967296"}}) {
        auto parsed = app::parse_options(bad);
        // An ASSERT, because the error is dereferenced below. The size check in the message covers
        // options listed without a value.
        ASSERT_TRUE(parsed.error) << bad[0] << " " << (bad.size() > 1 ? bad[1] : "");
        // A bad value's message must name its option. The unknown option and the pair of script
        // names are only required to fail.
        if (bad[0].rfind("--", 0) == 0 && bad[0] != "--bogus") {
            EXPECT_NE(parsed.error->find(bad[0]), std::string::npos) << *parsed.error;
        }
    }
    // Seeds are whole numbers, kept exactly to the last one a 64-bit seed holds.
    const std::pair<const char*, std::uint64_t> seeds[] = {
        {"0", 0}, {"9007199254740993", 9007199254740993ull}, {"18446744073709551615", UINT64_MAX}};
    // 9007199254740993 is 2 to the 53rd plus 1, which a double cannot hold: a seed parsed through
    // floating point would come back as ...992.
    for (const auto& [text, seed] : seeds) {
        auto parsed = app::parse_options({"--headless", "--seed", text});
        ASSERT_FALSE(parsed.error) << text;
        EXPECT_EQ(parsed.options.seed, seed) << text;
    }
    // The help text repeats the parser's limits as words, so a changed limit has to be changed
    // there and here too.
    const std::string help = app::usage();
    for (const char* limit : {"0 to 86400", "5184000", "1 to 1000", "0 to 18446744073709551615"})
        EXPECT_NE(help.find(limit), std::string::npos) << limit;
    // One script name beside the options is accepted, where two were refused above.
    auto ok = app::parse_options({"--headless", "--fps", "30", "--ads", "manual", "x.zs"});
    ASSERT_FALSE(ok.error);
    EXPECT_EQ(ok.options.fps, 30);
    EXPECT_EQ(ok.options.ads, engine::AdsMode::Manual);
}
