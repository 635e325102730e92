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
std::string g_note;     // "; the equation file PATH was written", made before it is
bool g_noted = false;   // the equation file holds the dump

constexpr char kCannotWrite[] = "qzhostprog: cannot write to standard output: ";
constexpr char kMayBeIncomplete[] =
    "qzhostprog: standard output may be incomplete: a signal ended the run while it was being closed";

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

// What failed of standard output, as a text that needs no memory; null when
// nothing did.
const char* OutputFailure() {
    FlushStandardOutput();
    if (g_outputClosed) return std::strerror(EBADF);
    if (g_settleError) return std::strerror(g_settleError);
    if (!std::ferror(stdout)) return nullptr;
    // A write made while printing failed, and the stream dropped what it
    // held; the reason is the one a flush met, when one did.
    return g_outputError ? std::strerror(g_outputError) : "a write to it failed";
}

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
    const char* failure = OutputFailure();
    if (failure) reason = failure;
    return !failure;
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

void PrepareEquationFileNote(const std::string& path) {
    g_note = "; the equation file " + Printable(path) + " was written";
}

void NoteEquationFileWritten() { g_noted = true; }

const char* EquationFileNoteText() { return g_noted ? g_note.c_str() : ""; }

namespace {

// What the run says last of standard output: that it failed, for what
// reason, or, with none, that it may be incomplete.
LastWords WordsOf(const char* failure) {
    if (!failure) return LastWords{{kMayBeIncomplete, EquationFileNoteText(), "\n"}};
    return LastWords{{kCannotWrite, failure, EquationFileNoteText(), "\n"}};
}

}  // namespace

std::string EquationFileNote() { return EquationFileNoteText(); }

int FinishStandardOutput(int code) {
    const bool wentThrough = code == 0 || code == 3;
    const bool withStatus = wentThrough && InterruptsEndWithAStatus();
    const char* failure = OutputFailure();
    // A signal that comes while standard output is closed cannot know how
    // the close ends (a file system that writes late fails there): it ends
    // the run with 2, and says what may have become of standard output.
    if (withStatus) EndInterruptsWith(2, WordsOf(failure));
    // Closing tells what only a close may; nothing is printed on standard
    // output after this.
    if (std::fclose(stdout) != 0 && !failure) failure = std::strerror(errno);
    if (!failure || !wentThrough) {
        if (withStatus) EndInterruptsWith(code);
        return code;
    }
    // Said without memory: the equation file may be in place by now, and
    // nothing after that may fail for want of it.
    const LastWords words = WordsOf(failure);
    if (withStatus) EndInterruptsWith(2, words);
    SayLastWords(words);
    return 2;
}

}  // namespace qztool
