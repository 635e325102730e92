// A pipe that nobody reads, full to the last byte: a standard stream of the
// host program that takes nothing, for a test that makes it wait there.
#pragma once
#ifndef _WIN32

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/spawned_program.h"

namespace qztest {

// Fills the pipe whose writing end is `fd` to the last byte, through a
// writing end of its own that does not wait: false when it could not.
inline bool Fill(int fd) {
    const int own = open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0) return false;
    const std::string block(4096, 'x');
    while (write(own, block.data(), block.size()) > 0) {
    }
    while (write(own, "x", 1) > 0) {
    }
    const bool full = errno == EAGAIN;
    close(own);
    return full;
}

// The program started by `spawn` with standard error the writing end `err`
// of a pipe, where its environment makes it stop itself (SIGSTOP) before
// it writes there: once it has stopped, the pipe is filled, `err` closed,
// and the program goes on. The process ID; -1 when it could not be started,
// and (killed then) when it did not stop or the pipe could not be filled.
inline pid_t SpawnThenFillStandardError(Spawn spawn, int err) {
    spawn.err = err;
    const pid_t pid = SpawnProgram(spawn);
    int status = 0;
    if (pid > 0)
        while (waitpid(pid, &status, WUNTRACED) < 0 && errno == EINTR) {
        }
    const bool full = pid > 0 && WIFSTOPPED(status) && Fill(err);
    close(err);
    if (pid < 0 || full) {
        if (full) kill(pid, SIGCONT);
        return pid;
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

}  // namespace qztest

#endif
