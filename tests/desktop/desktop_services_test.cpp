// The desktop services: links, share, analytics file, settings, quality presets.
#include "desktop/desktop_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/temp_dir.h"

namespace {

using desktop::mailto_link;
using desktop::openable_url;
using desktop::percent_encode;

// Checks how the desktop side builds and opens links, shares text, logs events, and reads settings
// and quality levels. Pure functions are checked against tables of input and result, while the
// link tests start real child processes, some of them small shell scripts that record what they
// were given. An opener returns before its child has finished, so those tests poll for the record
// or keep reaping until the opener is no longer busy. The clipboard and the notice are callbacks
// that store into local strings.
TEST(PercentEncoding, KeepsUnreservedAndEncodesEverythingElse) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Az09-._~", "Az09-._~"},
        {"a b", "a%20b"},
        {"x&y=z?#", "x%26y%3Dz%3F%23"},
        {"line\nbreak", "line%0Abreak"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"100%", "100%25"},
        {"it\xe2\x80\x99s", "it%E2%80%99s"},
    };
    // Encoding goes byte by byte with upper-case digits: an accented e is the two bytes c3 a9 and
    // becomes %C3%A9. The percent sign is encoded too, or decoding would not give back the
    // original text.
    for (const auto& c : cases) EXPECT_EQ(percent_encode(c.in), c.out) << c.in;
}

// The mail's subject line is the message and its body the store page address, nothing else.
TEST(MailLink, SubjectIsTheMessageAndBodyTheText) {
    // The ampersand inside the body has to become %26, since a bare one would start another field
    // of the mail link.
    EXPECT_EQ(mailto_link("Play ZEPHYRAN", "https://x.example/a?b=1&c"),
              "mailto:?subject=Play%20ZEPHYRAN&body=https%3A%2F%2Fx.example%2Fa%3Fb%3D1%26c");
    // The message's closing blank and line feed do not belong in a subject line.
    EXPECT_EQ(mailto_link("enjoy \n", "t"), "mailto:?subject=enjoy&body=t");
}

TEST(Links, OnlyWebAndMailAddressesAreOpened) {
    // Besides other schemes, the table refuses text with a leading dash, which a program could
    // take for an option, an address that runs on to a second line, and an empty one.
    struct Case {
        std::string url;
        bool ok;
    } cases[] = {
        {"https://zephyran.example/privacy", true},
        {"http://zephyran.example", true},
        {"mailto:?subject=a", true},
        {"file:///etc/passwd", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"https://x.example/\nsecond line", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(openable_url(c.url), c.ok) << c.url;
}

// The opener hands the address over as one argument: nothing in it is read by a shell.
TEST(Links, AddressReachesTheOpenerAsOneUntouchedArgument) {
    TempDir dir;
    auto script = dir.path() / "opener";
    auto record = dir.path() / "argv";
    // The script writes the number of its arguments and then each argument, all followed by a bar.
    // One argument x gives "1|x|"; an address split in two would begin with "2|".
    write_file(script, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record.string() + "'\n");
    ::chmod(script.c_str(), 0755);
    desktop::LinkOpener opener;
    opener.program = script.string();
    // The blanks, quotes, semicolon, backticks and dollar signs would all mean something to a
    // shell, so any expansion or splitting would change the record.
    const std::string url = "https://x.example/a b;touch \"$HOME/pwned\" `id` $(id)&x='1'";
    ASSERT_TRUE(opener.open(url));
    // Waits up to 5 seconds. The shell creates the file before printf fills it, so the wait is for
    // content, not for the file to exist.
    for (int i = 0; i < 500 && read_file(record).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read_file(record), "1|" + url + "|");
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
}

TEST(Links, MissingOpenerIsReportedNotFatal) {
    desktop::LinkOpener opener;
    opener.program = "/nonexistent/zephyran-opener";
    // A program that cannot be started is known at once, so open itself returns false.
    EXPECT_FALSE(opener.open("https://x.example"));
}

// Polls the opener until its children are reaped.
void reap_all(desktop::LinkOpener& opener, const std::function<bool()>& done) {
    // Gives up after about 5 seconds without failing; the checks that follow in the caller then
    // show what is missing.
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        opener.reap();
    }
}

// A web address no browser opens goes to the clipboard, with one line saying so; one that
// opens says nothing.
TEST(Links, AddressNoBrowserOpensIsCopiedAndSaidSo) {
    struct Case {
        std::string program;
        bool opens;
    } cases[] = {{"/nonexistent/zephyran-opener", false}, {"false", false}, {"true", true}};
    // The three programs cover one that cannot start, one that starts and exits with a failure,
    // and one that succeeds. The second looks fine until its exit status has been collected.
    for (const auto& c : cases) {
        desktop::LinkOpener opener;
        opener.program = c.program;
        std::string clipboard, notice;
        // The callbacks hold references to the two strings, which are declared first and therefore
        // outlive the device.
        desktop::DesktopDevice device(
            1024, opener, [&](const std::string& t) { clipboard = t; },
            [&](const std::string& t) { notice = t; });
        device.open_url("https://x.example/privacy");
        // The outcome of a started child is known only once it is reaped, so the clipboard and the
        // notice are checked after this.
        reap_all(opener, [&] { return !opener.busy(); });
        if (c.opens) {
            EXPECT_EQ(clipboard, "") << c.program;
            EXPECT_EQ(notice, "") << c.program;
        } else {
            EXPECT_EQ(clipboard, "https://x.example/privacy") << c.program;
            EXPECT_EQ(notice, desktop::DesktopDevice::kNoBrowserNotice) << c.program;
        }
    }
}

TEST(Share, CopiesTheTextAndOpensAMailWithAllThreeParts) {
    TempDir dir;
    auto script = dir.path() / "opener";
    auto record = dir.path() / "argv";
    write_file(script, "#!/bin/sh\nprintf '%s' \"$1\" > '" + record.string() + "'\n");
    ::chmod(script.c_str(), 0755);
    desktop::LinkOpener opener;
    opener.program = script.string();
    std::string clipboard, notice;
    desktop::DesktopShare share(
        opener, [&](const std::string& t) { clipboard = t; },
        [&](const std::string& t) { notice = t; });
    share.share_text("Subject", "Title", "Text & more");
    // The copy is checked before any waiting, so it must be done when share_text returns, whatever
    // becomes of the mail program.
    EXPECT_EQ(clipboard, "Text & more");
    EXPECT_FALSE(notice.empty());
    for (int i = 0; i < 500 && read_file(record).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(read_file(record), mailto_link("Subject", "Text & more"));
    // The title must not appear anywhere in the mail link, which carries just the subject and the
    // text.
    EXPECT_EQ(read_file(record).find("Title"), std::string::npos);
}

TEST(Analytics, EventsAreAppendedAsJsonLines) {
    EXPECT_EQ(desktop::analytics_line("career_start_0", "2026-01-02T03:04:05Z"),
              "{\"time\": \"2026-01-02T03:04:05Z\", \"event\": \"career_start_0\"}\n");
    // Quotes, backslashes and control characters are escaped, so a line feed in an event name
    // cannot break the rule of one event per line.
    EXPECT_EQ(desktop::analytics_line("a\"b\\c\n\x01", "t"),
              "{\"time\": \"t\", \"event\": \"a\\\"b\\\\c\\n\\u0001\"}\n");

    TempDir dir;
    auto file = dir.path() / "analytics.jsonl";
    // The file already has a line, so opening it in a way that empties it would fail the first
    // check below.
    write_file(file, "{\"time\": \"earlier\", \"event\": \"kept\"}\n");
    desktop::FileAnalytics analytics(file);
    analytics.log_event("career_start_0");
    analytics.log_event("career_complete_0");
    std::string text = read_file(file);
    EXPECT_EQ(text.rfind("{\"time\": \"earlier\", \"event\": \"kept\"}\n", 0), 0u) << text;
    // The needle runs on into the next opening brace, which shows that another object follows
    // directly on a new line. The time is left out because it is not known beforehand.
    EXPECT_NE(text.find("\"event\": \"career_start_0\"}\n{"), std::string::npos) << text;
    EXPECT_NE(text.find("\"event\": \"career_complete_0\"}\n"), std::string::npos) << text;
}

// What the player sees of events that cannot be written: one line on the terminal for the
// whole run, naming the file and why, and the game carries on.
TEST(Analytics, UnwritableFileGivesOneWarningAndTheGameGoesOn) {
    std::ostringstream captured;
    // The error stream writes into a local buffer from here on. It must be pointed back before
    // that buffer is destroyed, and this happens before the checks.
    std::streambuf* terminal = std::cerr.rdbuf(captured.rdbuf());
    const std::filesystem::path nowhere("/nonexistent/dir/analytics.jsonl");
    desktop::FileAnalytics analytics(nowhere);
    analytics.log_event("x");
    analytics.log_event("y");
    // Having no file at all is a valid choice: the event is dropped without a warning, so the
    // captured text stays at one line.
    desktop::FileAnalytics none(std::nullopt);
    none.log_event("z");
    std::cerr.rdbuf(terminal);

    EXPECT_EQ(captured.str(), "zephyran: cannot write analytics to " + nowhere.string() +
                                  ": No such file or directory\n");
    // The missing directory must not be created as a side effect.
    EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));
}

TEST(DesktopSettings, AdsCanBeSwitchedOffInTheDataDirectory) {
    struct Case {
        std::string text;
        bool ads;
        std::size_t problems;
    } cases[] = {
        {"", true, 0},
        {"ads = off\n", false, 0},
        {"# house ads\n  ads=off  \r\n", false, 0},
        {"ads = on\n", true, 0},
        {"ads = maybe\n", true, 1},
        {"volume = 3\nads = off\n", false, 1},
        {"just words\n", true, 1},
    };
    // Ads stay on unless a line clearly turns them off. A value or line that is not understood
    // counts as one problem and changes nothing, and reading goes on: "volume = 3" is reported,
    // yet the "ads = off" after it still applies.
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(desktop::parse_desktop_settings(c.text, problems).ads, c.ads) << c.text;
        EXPECT_EQ(problems.size(), c.problems) << c.text;
    }
    std::vector<std::string> problems;
    // A missing settings file means the defaults and is not a problem to report.
    EXPECT_TRUE(desktop::read_desktop_settings("/nonexistent/desktop.conf", problems).ads);
    EXPECT_TRUE(problems.empty());
}

TEST(QualityPresets, LevelsZeroTwoFourPickRisingPresets) {
    struct Case {
        int level, samples;
        bool light;
    } cases[] = {{-1, 0, false}, {0, 0, false}, {1, 0, false}, {2, 2, false},
                 {3, 2, false},  {4, 4, true},  {5, 4, true}};
    // Levels in between take the preset below, so 3 gives the 2 samples of level 2. Levels under 0
    // act as 0 and those over 4 as 4, so no level is out of range.
    for (const auto& c : cases) {
        auto p = desktop::render_preset(c.level);
        EXPECT_EQ(p.samples, c.samples) << c.level;
        EXPECT_EQ(p.light_hinting, c.light) << c.level;
    }
}

}  // namespace
