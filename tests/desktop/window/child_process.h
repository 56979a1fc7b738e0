/*
 * Starts a child program with its stdout and stderr on two pipes and hands the read ends to the
 * caller. From there a test takes one of two routes. It can spawn, read until some text appears,
 * perhaps signal the child, then wait for its exit status and close both descriptors itself. Or it
 * can make a single call that drains both pipes, enforces a time limit, reaps the child and closes
 * the descriptors.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

// Runs a program with its output on pipes, for the tests of the `zephyran` program itself.
namespace child_process {

struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;
};

inline Child spawn(std::vector<std::string> args, const std::vector<std::string>& unset = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool drop = false;
        // The match is anchored at the start and includes the equals sign, so unsetting DISPLAY
        // drops "DISPLAY=:1" but keeps "WAYLAND_DISPLAY=x".
        for (const auto& name : unset) drop = drop || kv.rfind(name + "=", 0) == 0;
        if (!drop) env.push_back(kv);
    }
    // These pointers aim into the strings of `args` and `env`, so neither vector may change until
    // the spawn call has returned. Both arrays must end in a null pointer.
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
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    Child c;
    if (posix_spawn(&c.pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    ::close(err[1]);
    c.out = out[0];
    c.err = err[0];
    return c;
}

// Reads `fd` until `needle` has been seen, the stream ends or `seconds` pass.
inline bool read_until(int fd, std::string& text, const std::string& needle, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (text.find(needle) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buf[4096];
        ssize_t n = ::read(fd, buf, sizeof buf);
        // End of stream or a read error: no more text can come, so the answer rests on what has
        // been gathered.
        if (n <= 0) return text.find(needle) != std::string::npos;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

inline int wait_exit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Follows the shell's convention for a death by signal: SIGKILL, number 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Result {
    int status = -1;
    std::string out, err;
};

// Runs the program to its end (at most `seconds`), collecting its output.
inline Result run(std::vector<std::string> args, int seconds = 120) {
    Result r;
    Child c = spawn(std::move(args));
    if (c.pid <= 0) return r;
    // Read both pipes until they close, so a chatty child never blocks on a full one.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool out_open = true, err_open = true;
    while ((out_open || err_open) && std::chrono::steady_clock::now() < end) {
        // poll ignores a negative descriptor and leaves its revents at 0, so a finished stream is
        // skipped below while the other is still read.
        pollfd p[2] = {{out_open ? c.out : -1, POLLIN, 0}, {err_open ? c.err : -1, POLLIN, 0}};
        // Waits one second at most, so the loop's deadline is checked even when the child is
        // silent.
        if (::poll(p, 2, 1000) <= 0) continue;
        char buf[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP))) continue;
            ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            if (n <= 0)
                (i == 0 ? out_open : err_open) = false;
            else
                (i == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
        }
    }
    // A child past its deadline is killed first, or the wait below could block forever.
    if (out_open || err_open) ::kill(c.pid, SIGKILL);
    r.status = wait_exit(c.pid);
    ::close(c.out);
    ::close(c.err);
    return r;
}

}  // namespace child_process
