// The `zephyran` program itself: without a display, and as a window on an X server.
#include <gtest/gtest.h>

#include "desktop/window/child_process.h"
#include "desktop/window/xvfb_display.h"
#include "platform/temp_dir.h"

namespace {

using namespace child_process;

TEST(GameProgram, WithoutADisplaySaysSoAndPointsToHeadless) {
    TempDir dir;
    Child c =
        spawn({ZEPHYRAN_BINARY, "--data-dir", dir.path().string()}, {"DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_GT(c.pid, 0);
    std::string out, err;
    read_until(c.err, err, "\n", 30);
    read_until(c.out, out, "\n", 1);
    EXPECT_EQ(wait_exit(c.pid), 2);
    EXPECT_EQ(out, "");
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("zephyran --headless"), std::string::npos) << err;
    ::close(c.out);
    ::close(c.err);
}

// The real program in a window reaches the menu and ends cleanly when it is asked to close
// (SDL turns the terminate signal into the window's quit event).
TEST(GameProgram, OpensAWindowReachesTheMenuAndClosesCleanly) {
    XvfbDisplay& x = XvfbDisplay::shared();
    if (!x.running()) GTEST_SKIP() << "no X server: " << x.problem();
    TempDir dir;
    Child c = spawn({ZEPHYRAN_BINARY, "--fresh", "--verbose", "--data-dir", dir.path().string()});
    ASSERT_GT(c.pid, 0);
    std::string out;
    bool menu = read_until(c.out, out, "scene 1\n", 90);
    ::kill(c.pid, SIGTERM);
    int status = wait_exit(c.pid);
    std::string err;
    read_until(c.err, err, "\x01", 1);
    EXPECT_TRUE(menu) << "stdout:\n" << out << "\nstderr:\n" << err;
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite3"));
    ::close(c.out);
    ::close(c.err);
}

}  // namespace
