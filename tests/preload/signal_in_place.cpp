// Preloaded into the host program by the tests (LD_PRELOAD): a signal that
// comes just as the equation file has taken its place, or the dump has gone
// through standard output. Right after the first rename (rename, renameat,
// renameat2) or link (linkat) that succeeds, or the dup2 that gives standard
// output its own descriptor back once the dump is through, the program
// sends itself the signal QZ_SIGNAL_IN_PLACE (a number; SIGSTOP stops it
// there for the test to go on).
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "tests/preload/real_call.h"
#include "tests/preload/rename_calls.h"

namespace {

using qzpreload::Real;

int Signalled(int result) {
    static bool sent = false;
    const char* signal = std::getenv("QZ_SIGNAL_IN_PLACE");
    if (result != 0 || sent || !signal) return result;
    sent = true;
    const int error = errno;
    raise(std::atoi(signal));
    errno = error;
    return result;
}

}  // namespace

int qzpreload::Renamed(int result) { return Signalled(result); }

extern "C" {

int linkat(int folder, const char* from, int toFolder, const char* to, int flags) {
    static const auto real = Real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return Signalled(real(folder, from, toFolder, to, flags));
}

int dup2(int from, int to) {
    static const auto real = Real<int (*)(int, int)>("dup2");
    const int result = real(from, to);
    // Standard output lent to standard error for the dump is dup2(2, 1).
    if (to == 1 && from != 2 && result == 1) Signalled(0);
    return result;
}

}  // extern "C"
