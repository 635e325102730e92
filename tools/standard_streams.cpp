#include "tools/standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/interrupt_cleanup.h"
#include "tools/printable_text.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qztool {
namespace {

bool g_outputClosed = false;
int g_outputError = 0;  // the reason of the first failed flush
int g_settleError = 0;  // what a close or a sync of its file told
std::string g_written;  // the equation file that holds the dump, once it does

#ifdef _WIN32
// Without a standard handle the C runtime's descriptor stands for nothing.
bool IsClosed(int fd) { return _get_osfhandle(fd) < 0; }
void OpenOnNullDevice(int fd) {
    const int null = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (null >= 0 && null != fd) {
        _dup2(null, fd);
        _close(null);
    }
}
#else
bool IsClosed(int fd) { return fcntl(fd, F_GETFD) < 0 && errno == EBADF; }
// The lowest free number is the one that is closed: 0, 1 and 2 are taken in
// order.
void OpenOnNullDevice(int fd) {
    const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
    }
}
#endif

}  // namespace

void OpenStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (!IsClosed(fd)) continue;
#ifndef _WIN32
        // On Windows a program started without a console has no standard
        // handles as a rule; only a descriptor closed on purpose counts.
        if (fd == 1) g_outputClosed = true;
#endif
        OpenOnNullDevice(fd);
    }
}

bool StandardOutputWasClosed() { return g_outputClosed; }

void FlushStandardOutput() {
    if (std::fflush(stdout) != 0 && !g_outputError) g_outputError = errno;
}

bool StandardOutputWritten(std::string& reason) {
    FlushStandardOutput();
    if (g_outputClosed) {
        reason = std::strerror(EBADF);
        return false;
    }
    if (g_settleError) {
        reason = std::strerror(g_settleError);
        return false;
    }
    if (!std::ferror(stdout)) return true;
    // A write made while printing failed, and the stream dropped what it
    // held; the reason is the one a flush met, when one did.
    reason = g_outputError ? std::strerror(g_outputError) : "a write to it failed";
    return false;
}

bool StandardOutputSettled(std::string& reason) {
    if (!StandardOutputWritten(reason)) return false;
#ifndef _WIN32
    // A copy of its descriptor closes as the last one would; a copy that
    // cannot be had tells nothing.
    const int copy = dup(1);
    if (copy < 0) return true;
    struct stat st {};
    int error = 0;
    if (fstat(copy, &st) == 0 && S_ISREG(st.st_mode) && fsync(copy) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (close(copy) != 0 && !error && errno != EINTR) error = errno;
    if (error) {
        g_settleError = error;
        reason = std::strerror(error);
        return false;
    }
#endif
    return true;
}

void ForgetStandardOutputFailure() {
    std::clearerr(stdout);
    g_outputError = 0;
    g_settleError = 0;
}

void NoteEquationFileWritten(const std::string& path) { g_written = path; }

std::string EquationFileNote() {
    return g_written.empty() ? std::string() : "; the equation file " + g_written + " was written";
}

int FinishStandardOutput(int code) {
    std::string reason;
    bool written = StandardOutputWritten(reason);
    // Closing tells what only a close may (a file system that writes late);
    // nothing is printed on standard output after this.
    if (std::fclose(stdout) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (written || (code != 0 && code != 3)) return code;
    // A run that went through ends with this code from now on, by a signal
    // as well.
    if (InterruptsEndWithAStatus()) EndInterruptsWith(2);
    std::fprintf(stderr, "qzhostprog: cannot write to standard output: %s\n",
                 Printable(reason + EquationFileNote()).c_str());
    return 2;
}

}  // namespace qztool
