#include "tools/interrupt_cleanup.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace qztool {

#ifdef _WIN32
namespace {

// The run's exit code once it has gone through; -1 until then.
volatile LONG g_status = -1;

LONG Status() { return InterlockedCompareExchange(&g_status, -1, -1); }

// Runs on a thread of its own while the run goes on: the process ends there,
// without its exit handlers, as a signal would end it.
BOOL WINAPI EndInterrupted(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    const LONG status = Status();
    TerminateProcess(GetCurrentProcess(), status >= 0 ? static_cast<UINT>(status) : STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

void RemoveOnInterrupt(int, const std::string&) {}
void KeepOnInterrupt() {}
void EndInterruptsWith(int status) { InterlockedExchange(&g_status, status); }
bool InterruptsEndWithAStatus() { return Status() >= 0; }
void EndInterruptsBySignal() { InterlockedExchange(&g_status, -1); }
InterruptsHeld::InterruptsHeld() = default;
InterruptsHeld::~InterruptsHeld() = default;
void EndInterruptedRunsAsFailures() { SetConsoleCtrlHandler(EndInterrupted, TRUE); }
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

void ToDefault(int signal) {
    struct sigaction end {};
    end.sa_handler = SIG_DFL;
    sigemptyset(&end.sa_mask);
    sigaction(signal, &end, nullptr);
}

extern "C" void OnEndingSignal(int signal, siginfo_t* info, void*) {
    // Sent by the kernel (si_code above 0) or raised by the program itself.
    const bool ownFailure = IsProgramFault(signal) && (info->si_code > 0 || info->si_pid == getpid());
    if (g_status >= 0 && !ownFailure) _exit(g_status);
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

void EndInterruptsWith(int status) {
    g_status = status;
    Install();
}

bool InterruptsEndWithAStatus() { return g_status >= 0; }

void EndInterruptsBySignal() {
    g_status = -1;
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
