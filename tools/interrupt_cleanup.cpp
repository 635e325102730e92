#include "tools/interrupt_cleanup.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>
#endif
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace qztool {
namespace {

// The run's last words, copied into storage of their own that lasts as long
// as the process (a signal may come while its exit handlers free what the
// program made), and how many of their bytes have been said: the program
// and a signal's handler say them from where the other stopped. Changed only
// while the interrupts are held.
constexpr std::size_t kWordsRoom = 32768;
char g_text[kWordsRoom];
#ifdef _WIN32
volatile LONG g_length = 0;
volatile LONG g_said = 0;
#else
volatile std::sig_atomic_t g_length = 0;
volatile std::sig_atomic_t g_said = 0;
#endif

// Words longer than the room lose their middle, "..." in its place, so that
// their start and their end still stand: what became of the equation file,
// and the end of the line. The part with no bound, and so the one cut, is the
// file's path. A character is kept whole or not at all (a unit of up to 4
// bytes where the text is not UTF-8).
void SetWords(const LastWords& words) {
    std::size_t total = 0;
    for (const char* const* part = words.parts; part != std::end(words.parts) && *part; ++part)
        total += std::strlen(*part);
    const std::size_t half = kWordsRoom / 2 - 6;  // "..." and a character past the start's end
    const std::size_t head = total > kWordsRoom ? half : total, endFrom = total > kWordsRoom ? total - half : 0;
    std::size_t length = 0, at = 0, unit = 0;
    bool keep = true;
    for (const char* const* part = words.parts; part != std::end(words.parts) && *part; ++part)
        for (const char* c = *part; *c; ++c, ++at) {
            if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80 || at >= unit + 4) {
                unit = at;
                const bool kept = keep;
                keep = at < head || at >= endFrom;
                if (kept && !keep) {
                    std::memcpy(g_text + length, "...", 3);
                    length += 3;
                }
            }
            if (keep) g_text[length++] = *c;
        }
    g_length = static_cast<decltype(+g_length)>(length);
    g_said = 0;
}

}  // namespace

#ifdef _WIN32
namespace {

// The run's exit code once it has gone through; -1 until then.
volatile LONG g_status = -1;
// Ctrl-C or Ctrl-Break has ended the run: the process ends with the code
// the console handler met, and no step that holds the interrupts begins.
volatile LONG g_ending = 0;

// How long the console handler gives the last words, in milliseconds:
// standard error may take nothing (a pipe that nobody reads).
constexpr DWORD kWordsWait = 100;

LONG Status() { return InterlockedCompareExchange(&g_status, -1, -1); }

DWORD ExitCodeOf(LONG status) { return status >= 0 ? static_cast<DWORD>(status) : STATUS_CONTROL_C_EXIT; }

// What InterruptsHeld holds, and the console handler takes before it reads
// the exit code. Made before the handler is set.
struct HeldSection {
    CRITICAL_SECTION section;
    HeldSection() { InitializeCriticalSection(&section); }
};
CRITICAL_SECTION& Held() {
    static HeldSection held;
    return held.section;
}

// Says what is left of the words, each byte once: the program and the
// console handler's thread each take what is left before they write it.
void SayRest() {
    for (;;) {
        const LONG from = InterlockedCompareExchange(&g_said, 0, 0);
        const LONG to = g_length;
        if (from >= to) return;
        if (InterlockedCompareExchange(&g_said, to, from) != from) continue;
        for (LONG at = from; at < to;) {
            const int n = _write(2, g_text + at, static_cast<unsigned>(to - at));
            if (n <= 0) return;
            at += n;
        }
    }
}

DWORD WINAPI SayRestOnItsOwn(void*) {
    SayRest();
    return 0;
}

// Runs on a thread of its own while the run goes on: the process ends there,
// without its exit handlers, as a signal would end it, once a step that
// puts the file in place has stored its code. The words are written on a
// thread of their own, which the process does not wait for long.
BOOL WINAPI EndInterrupted(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    LONG status = -1;
    {
        const InterruptsHeld held;
        status = Status();
        InterlockedExchange(&g_ending, 1);
    }
    if (status >= 0) {
        const HANDLE saying = CreateThread(nullptr, 0, SayRestOnItsOwn, nullptr, 0, nullptr);
        if (saying) WaitForSingleObject(saying, kWordsWait);
    }
    TerminateProcess(GetCurrentProcess(), ExitCodeOf(status));
    return TRUE;
}

}  // namespace

void RemoveOnInterrupt(int, const std::string&) {}
void KeepOnInterrupt() {}
void EndInterruptsWith(int status, const LastWords& words) {
    const InterruptsHeld held;
    SetWords(words);
    InterlockedExchange(&g_status, status);
}
void SayLastWords(const LastWords& words) {
    {
        const InterruptsHeld held;
        SetWords(words);
    }
    SayRest();
}
bool InterruptsEndWithAStatus() { return Status() >= 0; }
void EndInterruptsBySignal() { EndInterruptsWith(-1); }
InterruptsHeld::InterruptsHeld() {
    EnterCriticalSection(&Held());
    if (!InterlockedCompareExchange(&g_ending, 0, 0)) return;
    // The process ends with the code Ctrl-C met: this step never comes.
    LeaveCriticalSection(&Held());
    for (;;) Sleep(INFINITE);
}
InterruptsHeld::~InterruptsHeld() { LeaveCriticalSection(&Held()); }
void EndInterruptedRunsAsFailures() {
    Held();
    SetConsoleCtrlHandler(EndInterrupted, TRUE);
}
unsigned long InterruptedExitCode() {
    const InterruptsHeld held;
    return ExitCodeOf(Status());
}
#else
namespace {

// What a failing instruction or call raises (the kernel sends it), or the
// program itself (abort): its own failure, unless another process sent it.
bool IsProgramFault(int signal) {
    switch (signal) {
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGTRAP:
        case SIGSYS:
        case SIGABRT: return true;
        default: return false;
    }
}

// A fault that comes again when its handler returns: the instruction that
// failed runs again.
bool Refaults(int signal) { return signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL; }

// Every signal whose default action ends the process, with a core dump or
// without: those the system ignores by default (SIGCHLD, SIGURG, SIGWINCH)
// and those that only stop it (SIGTSTP) are not among them.
sigset_t MakeEndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
                        SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS})
        sigaddset(&set, s);
#ifdef SIGSTKFLT
    sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGPOLL
    sigaddset(&set, SIGPOLL);
#endif
#ifdef SIGPWR
    sigaddset(&set, SIGPWR);
#endif
#ifdef SIGRTMIN
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&set, s);
#endif
    return set;
}

const sigset_t& EndingSignals() {
    static const sigset_t set = MakeEndingSignals();
    return set;
}

// What InterruptsHeld holds: the ending signals but the faults that the
// kernel sends, which cannot wait (a fault it must deliver while blocked ends
// the process with no handler run).
sigset_t MakeHeldSignals() {
    sigset_t set = EndingSignals();
    for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&set, s);
    return set;
}

// The handler reads only these: the name is copied before it is armed.
char g_path[4096];
int g_folder = AT_FDCWD;
volatile std::sig_atomic_t g_armed = 0;
volatile std::sig_atomic_t g_status = -1;  // the run's exit code once it has gone through
bool g_installed[NSIG] = {};  // taken over from the default action

volatile std::sig_atomic_t g_writing = 0;  // the program is in a write of the words
volatile std::sig_atomic_t g_ending = 0;   // the handler is saying them

// How long the handler gives standard error to take the words, should a
// write wait after all (another writer took the room that poll showed).
constexpr suseconds_t kWordsWait = 200000;  // microseconds

// Whether standard error has room, waiting for it `timeout` milliseconds
// at most (-1: as long as it takes, a signal free to come meanwhile).
bool HasRoom(int timeout) {
    struct pollfd err {};
    err.fd = 2;
    err.events = POLLOUT;
    int ready = 0;
    while ((ready = poll(&err, 1, timeout)) < 0 && errno == EINTR) {
    }
    return ready > 0 && (err.revents & POLLOUT);
}

// Says what is left of the words with plain writes that wait for room, the
// signals free to come: one that comes during a write ends the run with
// nothing more said (what the write said is not known), one that comes
// between writes has the handler say the rest. Standard error's flags are
// never changed: they belong to every process that shares it. Where another
// made it not wait, the program waits for room itself.
void SayRest() {
    while (g_said < g_length) {
        g_writing = 1;
        const ssize_t n = write(2, g_text + g_said, static_cast<std::size_t>(g_length - g_said));
        if (n > 0) g_said = g_said + static_cast<std::sig_atomic_t>(n);
        g_writing = 0;
        if (n > 0 || (n < 0 && errno == EINTR)) continue;
        if (n == 0 || errno != EAGAIN || !HasRoom(-1)) return;
    }
}

void ToDefault(int signal) {
    struct sigaction end {};
    end.sa_handler = SIG_DFL;
    sigemptyset(&end.sa_mask);
    sigaction(signal, &end, nullptr);
}

extern "C" void OnEndingSignal(int signal, siginfo_t* info, void*);

// A signal has ended a run that went through: it ends with the run's exit
// code, after the handler has said what standard error takes at once of the
// rest of the words. A write that poll shows room for does not wait (a pipe
// takes PIPE_BUF bytes whole), nor does a background run's write to its
// terminal stop it (SIGTTOU is held, which lets it through); should a write
// wait all the same, the timer ends the run. The other ending signals stay
// held, and a SIGALRM that was pending is dropped: signals sent together
// with this one (SIGHUP after a stop signal, a SIGTERM passed on twice) do
// not cut the words. Where the signal came during the program's own write
// of them, what that write said is not known: nothing more is said, so that
// no byte is said twice.
[[noreturn]] void EndWithStatus() {
    if (g_ending || g_writing || g_said >= g_length) _exit(g_status);
    g_ending = 1;
    sigset_t output;
    sigemptyset(&output);
    sigaddset(&output, SIGTTOU);
    sigprocmask(SIG_BLOCK, &output, nullptr);
    struct sigaction end {};
    end.sa_handler = SIG_IGN;  // drops a pending SIGALRM
    sigemptyset(&end.sa_mask);
    sigaction(SIGALRM, &end, nullptr);
    end.sa_sigaction = OnEndingSignal;
    end.sa_flags = SA_SIGINFO;
    sigaction(SIGALRM, &end, nullptr);
    struct itimerval timer {};
    timer.it_value.tv_usec = kWordsWait;
    setitimer(ITIMER_REAL, &timer, nullptr);
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarm, nullptr);
    while (g_said < g_length && HasRoom(0)) {
        const std::size_t rest = static_cast<std::size_t>(g_length - g_said);
        const ssize_t n = write(2, g_text + g_said, rest < PIPE_BUF ? rest : PIPE_BUF);
        if (n <= 0) break;
        g_said = g_said + static_cast<std::sig_atomic_t>(n);
    }
    _exit(g_status);
}

extern "C" void OnEndingSignal(int signal, siginfo_t* info, void*) {
    // Sent by the kernel (si_code above 0) or raised by the program itself.
    const bool ownFailure = IsProgramFault(signal) && (info->si_code > 0 || info->si_pid == getpid());
    if (g_status >= 0 && !ownFailure) EndWithStatus();
    if (g_armed) unlinkat(g_folder, g_path, 0);
    // The process ends as it would have without the handler, by the
    // signal's default action: the signal is held until the handler
    // returns, and a fault comes again by itself.
    ToDefault(signal);
    if (ownFailure && info->si_code > 0 && Refaults(signal)) return;
    raise(signal);
}

// Only a signal at its default action ends the process: one ignored (from
// the start, as nohup does) stays ignored, and one that another handles in
// the process (a sanitizer's report of a fault, a profiler's timer) keeps
// its handler.
bool AtDefault(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

void Install() {
    struct sigaction handle {};
    handle.sa_sigaction = OnEndingSignal;
    handle.sa_flags = SA_SIGINFO | SA_ONSTACK;  // on a stack of its own where there is one (a stack overflow)
    handle.sa_mask = EndingSignals();           // one at a time
    for (int s = 1; s < NSIG; ++s) {
        if (g_installed[s] || sigismember(&EndingSignals(), s) != 1) continue;
        struct sigaction now {};
        if (sigaction(s, nullptr, &now) != 0 || !AtDefault(now)) continue;
        g_installed[s] = sigaction(s, &handle, nullptr) == 0;
    }
}

void Uninstall() {
    for (int s = 1; s < NSIG; ++s) {
        if (g_installed[s]) ToDefault(s);
        g_installed[s] = false;
    }
}

}  // namespace

void RemoveOnInterrupt(int folder, const std::string& name) {
    KeepOnInterrupt();
    if (name.size() >= sizeof g_path) return;  // longer than any path the system takes
    std::memcpy(g_path, name.c_str(), name.size() + 1);
    g_folder = folder >= 0 ? folder : AT_FDCWD;
    g_armed = 1;
    Install();
}

void KeepOnInterrupt() {
    g_armed = 0;
    if (g_status < 0) Uninstall();
}

void EndInterruptsWith(int status, const LastWords& words) {
    const InterruptsHeld held;
    SetWords(words);
    g_status = status;
    Install();
}

void SayLastWords(const LastWords& words) {
    {
        const InterruptsHeld held;
        SetWords(words);
    }
    SayRest();
}

bool InterruptsEndWithAStatus() { return g_status >= 0; }

void EndInterruptsBySignal() {
    {
        const InterruptsHeld held;
        SetWords(LastWords());
        g_status = -1;
    }
    if (!g_armed) Uninstall();
}

void EndInterruptedRunsAsFailures() {}

InterruptsHeld::InterruptsHeld() {
    static const sigset_t held = MakeHeldSignals();
    m_held = sigprocmask(SIG_BLOCK, &held, &m_before) == 0;
}

InterruptsHeld::~InterruptsHeld() {
    if (!m_held) return;
    const int error = errno;
    sigprocmask(SIG_SETMASK, &m_before, nullptr);
    errno = error;
}
#endif

}  // namespace qztool
