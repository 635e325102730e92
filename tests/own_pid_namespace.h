// A program started in a PID namespace of its own, for a test that stops
// and kills all a program started and must leave none of it however the
// test itself ends. The namespace's first process (its init) is made to die
// with the test's process (PR_SET_PDEATHSIG, SIGKILL, which ends a stopped
// process too), and the system kills every process of a namespace whose
// init has ended: so nothing the program started outlives the test, stopped
// or running, whether the test passes, fails, or is ended by Ctrl-C, TERM,
// KILL or a timeout. The init starts the program, ends with it (its exit
// code, or 128 and the signal that ended it) and takes the status of every
// process left to it meanwhile. Linux only; making the namespace takes root
// (CAP_SYS_ADMIN).
#pragma once
#ifndef _WIN32

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/spawned_program.h"

namespace qztest {
namespace own_pid_namespace {

// What the namespace's init is given, made before it is started.
struct Start {
    char** argv = nullptr;
    char** envp = nullptr;
    int out = -1, err = -1;  // -1: /dev/null
    bool session = false;
    sigset_t byDefault;  // signals at their default action in the program
    pid_t parent = 0;    // the test's process, as the process table numbers it
};

// This process and its parent as the process table (/proc) numbers them,
// read from that one table on both sides: inside its own namespace,
// getppid() gives 0 for a parent outside, and getpid() numbers a process in
// the namespace it runs in, which need not be the one /proc shows. False
// where the table cannot be read. Async-signal-safe.
inline bool AsTheTableHasIt(pid_t& self, pid_t& parent) {
    const int fd = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[512];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return false;
    // "pid (name) state parent ...": the name may hold ')'; the last ends it.
    ssize_t at = 0;
    self = 0;
    for (; at < n && text[at] >= '0' && text[at] <= '9'; ++at) self = self * 10 + (text[at] - '0');
    at = n - 1;
    while (at > 0 && text[at] != ')') --at;
    at += 4;  // past ") S "
    parent = 0;
    for (; at < n && text[at] >= '0' && text[at] <= '9'; ++at) parent = parent * 10 + (text[at] - '0');
    return self > 0 && parent > 0;
}

// The namespace's init. Only async-signal-safe calls: it is a copy of a
// process that may run other threads.
inline int Init(void* given) {
    const Start& start = *static_cast<const Start*>(given);
    // Killed as the test's process ends; a test that ended already is not
    // served.
    pid_t self = 0, parent = 0;
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || !AsTheTableHasIt(self, parent) || parent != start.parent)
        _exit(126);
    if (start.session) setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, 0) < 0 || dup2(start.out >= 0 ? start.out : null, 1) < 0 ||
        dup2(start.err >= 0 ? start.err : null, 2) < 0)
        _exit(126);
    if (null > 2) close(null);
    const pid_t program = fork();
    if (program < 0) _exit(126);
    if (program == 0) {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal)
            if (sigismember(&start.byDefault, signal) == 1) sigaction(signal, &byDefault, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(start.argv[0], start.argv, start.envp);
        _exit(127);
    }
    for (;;) {
        int status = 0;
        const pid_t ended = wait(&status);
        if (ended == program) _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        if (ended < 0 && errno != EINTR) _exit(126);
    }
}

}  // namespace own_pid_namespace

// Starts `s` (as SpawnProgram does) in a PID namespace of its own. Returns
// the process ID of the namespace's init, as this process sees it, which
// ends with the program (exit code 126 where the program could not be
// given its streams, or the test's process ended first; 127 where it could
// not be run); else -1 with errno, and `unavailable` saying why where no
// such namespace can be made here.
inline pid_t SpawnInOwnPidNamespace(const Spawn& s, std::string& unavailable) {
    ExecLists lists(s);
    own_pid_namespace::Start start;
    start.argv = lists.argv.data();
    start.envp = lists.envp.data();
    start.out = s.out;
    start.err = s.err;
    start.session = s.session;
    sigemptyset(&start.byDefault);
    for (const int signal : s.signals) sigaddset(&start.byDefault, signal);
    pid_t self = 0, parent = 0;
    if (!own_pid_namespace::AsTheTableHasIt(self, parent)) {
        unavailable = "the process table (/proc/self/stat) cannot be read";
        errno = ENOENT;
        return -1;
    }
    start.parent = self;
    // The init's stack, a copy of this one's memory in its own process.
    std::vector<char> stack(1 << 16);
    const pid_t init = clone(own_pid_namespace::Init, stack.data() + stack.size(), CLONE_NEWPID | SIGCHLD, &start);
    if (init < 0) {
        const int failed = errno;
        if (failed == EPERM || failed == EINVAL || failed == ENOSPC || failed == EUSERS)
            unavailable = std::string("no PID namespace of its own can be made here: ") + std::strerror(failed);
        errno = failed;
    }
    return init;
}

}  // namespace qztest

#endif
