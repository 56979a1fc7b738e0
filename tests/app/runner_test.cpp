// The headless runner's contract: exit statuses, parse errors with line numbers, conditions.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/headless.h"
#include "app/options.h"
#include "app/script.h"

namespace {

struct RunResult {
    int status;
    std::string out, err;
};

RunResult run_script(const std::string& script, std::vector<std::string> extra = {}) {
    static int counter = 0;
    auto dir =
        std::filesystem::temp_directory_path() /
        ("zephyran-runner-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::vector<std::string> args{"--headless", "--fresh", "--data-dir", dir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto parsed = app::parse_options(args);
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
    for (const char* bad : {R"(expect text T "open)", R"(x "a\q")", R"(x ab"c")", R"(x "a"b)"}) {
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
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "40\nmissing\n1\n");
}

TEST(Runner, UntilGivesUpAfterItsTimeout) {
    RunResult r = run_script("until scene 4 timeout 0.5\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("expected: scene 4"), std::string::npos);
}

TEST(Options, RejectBadValues) {
    for (std::vector<std::string> bad : {std::vector<std::string>{"--fps", "0"},
                                         {"--memory-mb", "lots"},
                                         {"--ads", "sometimes"},
                                         {"--data-dir"},
                                         {"--bogus"},
                                         {"a.zs", "b.zs"},
                                         {"--seed", "-3"}}) {
        EXPECT_TRUE(app::parse_options(bad).error) << bad[0];
    }
    auto ok = app::parse_options({"--headless", "--fps", "30", "--ads", "manual", "x.zs"});
    ASSERT_FALSE(ok.error);
    EXPECT_EQ(ok.options.fps, 30);
    EXPECT_EQ(ok.options.ads, engine::AdsMode::Manual);
}
