// Preloaded into the host program by the tests (LD_PRELOAD): the file that
// QZ_FAIL_CLOSE_OF names behaves as one on a file system that writes late
// and fails to: every close, fsync and fdatasync of a descriptor open on it
// (fclose of a stream on it too) fails with EIO, after doing what it does,
// as such a file system reports a write that did not reach it. With
// QZ_FAIL_CLOSE_FROM=N only the N-th such call and those after it fail, as
// a write that failed late in the run. With QZ_SIGNAL_AT_CLOSE=S and
// QZ_SIGNAL_AT_CLOSE_CALL=N the program sends itself the signal S (a number)
// as the N-th call returns, whether it fails or not: a signal that comes
// while the file is closed, such a close being slow. S may be a list, as
// "15,1": those signals come together, all of them pending before the first
// is delivered (a service manager that sends SIGHUP right after SIGTERM).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/preload/real_call.h"

namespace {

using qzpreload::Real;

long Setting(const char* name, long otherwise) {
    const char* value = std::getenv(name);
    return value ? std::atol(value) : otherwise;
}

// Which call on the file named this is, from 1; 0 for another file.
long CallOnTheFile(int fd) {
    const char* name = std::getenv("QZ_FAIL_CLOSE_OF");
    struct stat file {}, open {};
    if (!name || stat(name, &file) != 0 || fstat(fd, &open) != 0 || file.st_dev != open.st_dev ||
        file.st_ino != open.st_ino)
        return 0;
    static long calls = 0;
    return ++calls;
}

// Sends the signals QZ_SIGNAL_AT_CLOSE lists, held until all are sent.
void SendSignals() {
    const char* list = std::getenv("QZ_SIGNAL_AT_CLOSE");
    if (!list) return;
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    for (char* end = nullptr;; list = end + 1) {
        raise(static_cast<int>(std::strtol(list, &end, 10)));
        if (*end != ',') break;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The call `call` returns `result`, or fails if it is to, once the signals
// to come with it have come.
int Returned(int result, long call) {
    const bool fail = call > 0 && call >= Setting("QZ_FAIL_CLOSE_FROM", 1);
    if (call > 0 && call == Setting("QZ_SIGNAL_AT_CLOSE_CALL", 0)) SendSignals();
    if (!fail) return result;
    errno = EIO;
    return -1;
}

}  // namespace

extern "C" {

int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    const long call = CallOnTheFile(fd);
    return Returned(real(fd), call);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    return Returned(real(fd), CallOnTheFile(fd));
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    return Returned(real(fd), CallOnTheFile(fd));
}

int fclose(FILE* stream) {
    static const auto real = Real<int (*)(FILE*)>("fclose");
    const long call = CallOnTheFile(fileno(stream));
    return Returned(real(stream), call) == 0 ? 0 : EOF;
}

}  // extern "C"
