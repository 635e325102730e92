// Preloaded into the host program by the tests (LD_PRELOAD): a signal that
// comes while the process exits. With QZ_SIGNAL_AT_EXIT=S the program sends
// itself the signal S (a number) from this library's destructor, which runs
// once the program's own exit handlers have freed what they free.
#include <csignal>
#include <cstdlib>

namespace {

__attribute__((destructor)) void SignalAtExit() {
    const char* signal = std::getenv("QZ_SIGNAL_AT_EXIT");
    if (signal) raise(std::atoi(signal));
}

}  // namespace
