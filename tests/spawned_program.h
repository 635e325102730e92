// The host program (or another, such as the test program itself) started as
// a shell starts it, with its standard streams where the test says and the
// signals at their default actions, for a test that acts on the process
// while it runs (signals it, stops it, limits it, kills it).
#pragma once
#ifndef _WIN32

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/host_program_support.h"

extern char** environ;

namespace qztest {

struct Spawn {
    std::vector<std::string> args;  // after the program's name
    int out = -1;                   // standard output's descriptor; -1: /dev/null
    int err = -1;                   // standard error's; -1: /dev/null
    std::vector<std::string> env;   // NAME=VALUE, before the test's own environment
    std::vector<int> signals;       // at their default action in the program, whatever the test's are
    std::string program;            // its file; "": the host program
    bool session = false;           // leads a session of its own (setsid), with all it starts
};

// The argument and environment lists of `s` as exec takes them, made
// before the process is.
struct ExecLists {
    explicit ExecLists(const Spawn& s) : args{s.program.empty() ? BinDir() + "/qzhostprog" : s.program}, env(s.env) {
        args.insert(args.end(), s.args.begin(), s.args.end());
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char** e = environ; *e; ++e) env.push_back(*e);
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    ExecLists(const ExecLists&) = delete;
    ExecLists& operator=(const ExecLists&) = delete;

    std::vector<std::string> args, env;
    std::vector<char*> argv, envp;
};

// The process ID, or -1 with errno.
inline pid_t SpawnProgram(const Spawn& s) {
    ExecLists lists(s);
    std::vector<char*>& argv = lists.argv;
    std::vector<char*>& envp = lists.envp;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    for (const int fd : {1, 2}) {
        const int given = fd == 1 ? s.out : s.err;
        if (given >= 0) posix_spawn_file_actions_adddup2(&actions, given, fd);
        else posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : s.signals) sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK |
                                                             (s.session ? POSIX_SPAWN_SETSID : 0)));
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        errno = spawned;
        return -1;
    }
    return pid;
}

// The status of the process once it has ended, waiting at most `seconds`;
// false when it still runs then (it is then killed, and waited for).
inline bool EndsWithin(pid_t pid, int seconds, int& status) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) return ended == pid;
        if (std::chrono::steady_clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

}  // namespace qztest

#endif
