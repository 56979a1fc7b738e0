// The `zephyran` program itself: without a display, and as a window on an X server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "desktop/xvfb_display.h"
#include "platform/temp_dir.h"

// Runs the built program as a child process and judges it from outside, by what it prints, its
// exit status and the files it leaves. Each test spawns the child with its output on two pipes,
// reads until an expected text or a time limit, waits for the exit and then closes the pipes. The
// environment declared here is what the child inherits, less any variables a test removes.
extern char** environ;

namespace {

// A pid of -1 means that no child was started. The descriptors are the read ends of the pipes;
// nothing closes them automatically, so the test that spawned the child does.
struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;
};

Child spawn(std::vector<std::string> args, const std::vector<std::string>& unset = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool drop = false;
        // The match must begin at the start of the entry and include the equals sign, so removing
        // DISPLAY leaves WAYLAND_DISPLAY alone.
        for (const auto& name : unset) drop = drop || kv.rfind(name + "=", 0) == 0;
        if (!drop) env.push_back(kv);
    }
    // These arrays point into the strings of args and env, so neither may change before the spawn.
    // Both must end with a null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, err[0]);
    // Standard input is empty, so the child cannot wait on the terminal that runs the tests.
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    Child c;
    // A failed spawn leaves the pid unspecified, hence the reset to -1.
    if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends are closed by now; if they stayed open, reading would never reach
    // the end of the stream after the child exits.
    c.out = out[0];
    c.err = err[0];
    return c;
}

// Reads `fd` until `needle` has been seen, the stream ends or `seconds` pass.
bool read_until(int fd, std::string& text, const std::string& needle, int seconds) {
    // One deadline covers the whole call, so output that trickles in does not extend it.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (text.find(needle) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[4096];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return text.find(needle) != std::string::npos;
        // The text accumulates and is searched as a whole, so a needle split between two reads is
        // still found.
        text.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

int wait_exit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Death by a signal is reported as 128 plus its number, 143 for SIGTERM, so it cannot pass for
    // an exit status of 0 or 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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
    // The first line feed must also be the last character, which allows exactly one line.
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
    // The line feed in the needle keeps "scene 10" from matching. The result is only checked after
    // the child has ended, so that a failure can show its error output too.
    bool menu = read_until(c.out, out, "scene 1\n", 90);
    ::kill(c.pid, SIGTERM);
    int status = wait_exit(c.pid);
    std::string err;
    // The needle is a byte not expected in the output, so this gathers everything up to the end of
    // the stream, for at most a second.
    read_until(c.err, err, "\x01", 1);
    EXPECT_TRUE(menu) << "stdout:\n" << out << "\nstderr:\n" << err;
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite3"));
    ::close(c.out);
    ::close(c.err);
}

}  // namespace
