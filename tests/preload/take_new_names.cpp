// Preloaded into the host program by the tests (LD_PRELOAD): plays another
// user of a shared folder who saw the name of the file a run makes beside
// its path, and took it. At the program's first open that creates a name
// holding ".partial-" (O_CREAT, by open or openat), links to QZ_TAKE_TO are
// made at that name and at the names the run would try after it, NAME-1 to
// NAME-99, and given to the user QZ_TAKE_BY, before the open. With
// QZ_TAKE_FREED set, they are made instead as soon as the program has freed
// such a name (renamed it into place, or removed it). With QZ_TAKE_SIGNAL set
// (a signal number), that signal is sent to the program right after, as an
// interrupt that comes just then. Once per run, in the host program only.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "tests/preload/open_calls.h"

namespace {

bool InTheProgram() { return std::strcmp(program_invocation_short_name, "qzhostprog") == 0; }

// Takes the name `name` in `folder` and the 99 after it, the first time the
// program makes (`freed` false) or frees (`freed` true) such a name.
void TakeOnce(int folder, const char* name, bool freed) {
    static bool done = false;
    const char* to = std::getenv("QZ_TAKE_TO");
    const char* by = std::getenv("QZ_TAKE_BY");
    if (done || freed != (std::getenv("QZ_TAKE_FREED") != nullptr) || !name || !to || !by || !InTheProgram() ||
        !std::strstr(name, ".partial-"))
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
    if (flags & O_CREAT) TakeOnce(folder, name, false);
    return open();
}

extern "C" {

int renameat(int folder, const char* name, int to, const char* newName) {
    static const auto real = qzpreload::Real<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(folder, name, to, newName);
    if (result == 0) TakeOnce(folder, name, true);
    return result;
}

int unlinkat(int folder, const char* name, int flags) {
    static const auto real = qzpreload::Real<int (*)(int, const char*, int)>("unlinkat");
    const int result = real(folder, name, flags);
    if (result == 0) TakeOnce(folder, name, true);
    return result;
}

}  // extern "C"

