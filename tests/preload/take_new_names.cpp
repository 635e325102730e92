// Preloaded into the host program by the tests (LD_PRELOAD): plays another
// user of a shared folder who saw the name of the file a run is about to
// make beside its path, and took it. At the program's first open that
// creates a name holding ".partial-" (O_CREAT, by open or openat), links to
// QZ_TAKE_TO are made at that name and at the names the run would try
// after it, NAME-1 to NAME-99, and given to the user QZ_TAKE_BY, before the
// open. With QZ_TAKE_SIGNAL set (a signal number), that signal is sent to
// the program right after, as an interrupt that comes while the run makes
// its file. Once per run, in the host program only.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "tests/preload/open_calls.h"

namespace {

bool InTheProgram() { return std::strcmp(program_invocation_short_name, "qzhostprog") == 0; }

void TakeOnce(int folder, const char* name, int flags) {
    static bool done = false;
    const char* to = std::getenv("QZ_TAKE_TO");
    const char* by = std::getenv("QZ_TAKE_BY");
    if (done || !(flags & O_CREAT) || !name || !to || !by || !InTheProgram() || !std::strstr(name, ".partial-"))
        return;
    done = true;
    const int error = errno;
    const auto user = static_cast<uid_t>(std::strtoul(by, nullptr, 10));
    for (int k = 0; k < 100; ++k) {
        const std::string taken = k ? name + ("-" + std::to_string(k)) : std::string(name);
        [[maybe_unused]] const bool given = symlinkat(to, folder, taken.c_str()) == 0 &&
                                            fchownat(folder, taken.c_str(), user, user, AT_SYMLINK_NOFOLLOW) == 0;
    }
    if (const char* signal = std::getenv("QZ_TAKE_SIGNAL")) raise(std::atoi(signal));
    errno = error;
}

}  // namespace

int qzpreload::Opening(int folder, const char* name, int flags, const std::function<int()>& open) {
    TakeOnce(folder, name, flags);
    return open();
}
