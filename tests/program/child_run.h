// A part of a test run in a child process of its own, for what ends the
// process (a handler's exit) or may never return: the child's status and
// what it wrote to its standard error.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qztest {

struct ChildRun {
    bool ran = false;  // forked, and waited for
    int status = 0;    // as waitpid gives it
    std::string err;
};

// Runs `part` in a forked child whose standard error is read back. `part`
// must end the child itself (exit or _exit).
template <class Part>
ChildRun RunInChild(Part part) {
    ChildRun run;
    int err[2];
    if (pipe(err) != 0) return run;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(err[0]);
        close(err[1]);
        return run;
    }
    if (child == 0) {
        dup2(err[1], 2);
        close(err[0]);
        close(err[1]);
        part();
        _exit(127);
    }
    close(err[1]);
    char buffer[512];
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) run.err.append(buffer, static_cast<std::size_t>(n));
    close(err[0]);
    run.ran = waitpid(child, &run.status, 0) == child;
    return run;
}

}  // namespace qztest
