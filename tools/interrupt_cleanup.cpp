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

// Set once the run has gone through: an interrupt is taken and ignored.
volatile LONG g_heldToTheEnd = 0;

// Runs on a thread of its own while the run goes on: the process ends there,
// without its exit handlers, as a signal would end it.
BOOL WINAPI EndInterrupted(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (InterlockedCompareExchange(&g_heldToTheEnd, 0, 0)) return TRUE;
    TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
    return TRUE;
}

}  // namespace

void RemoveOnInterrupt(int, const std::string&) {}
void KeepOnInterrupt() {}
InterruptsHeld::InterruptsHeld() = default;
InterruptsHeld::~InterruptsHeld() = default;
void InterruptsHeld::KeepToTheEnd() { InterlockedExchange(&g_heldToTheEnd, 1); }
void EndInterruptedRunsAsFailures() { SetConsoleCtrlHandler(EndInterrupted, TRUE); }
#else
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The handler reads only these: the name is copied before it is armed.
char g_path[4096];
int g_folder = AT_FDCWD;
volatile std::sig_atomic_t g_armed = 0;
struct sigaction g_before[kSignalCount];
bool g_installed[kSignalCount] = {};

extern "C" void RemoveAndDie(int signal) {
    if (g_armed) unlinkat(g_folder, g_path, 0);
    // Dies of the signal with its default action once the handler returns
    // (the signal is held until then).
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

}  // namespace

void RemoveOnInterrupt(int folder, const std::string& name) {
    KeepOnInterrupt();
    if (name.size() >= sizeof g_path) return;  // longer than any path the system takes
    std::memcpy(g_path, name.c_str(), name.size() + 1);
    g_folder = folder >= 0 ? folder : AT_FDCWD;
    g_armed = 1;
    struct sigaction remove {};
    remove.sa_handler = RemoveAndDie;
    sigemptyset(&remove.sa_mask);
    for (const int s : kSignals) sigaddset(&remove.sa_mask, s);  // one removal at a time
    for (int k = 0; k < kSignalCount; ++k) {
        if (sigaction(kSignals[k], nullptr, &g_before[k]) != 0 || g_before[k].sa_handler == SIG_IGN) continue;
        g_installed[k] = sigaction(kSignals[k], &remove, nullptr) == 0;
    }
}

void EndInterruptedRunsAsFailures() {}

InterruptsHeld::InterruptsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int s : kSignals) sigaddset(&held, s);
    m_held = sigprocmask(SIG_BLOCK, &held, &m_before) == 0;
}

InterruptsHeld::~InterruptsHeld() {
    if (!m_held) return;
    const int error = errno;
    sigprocmask(SIG_SETMASK, &m_before, nullptr);
    errno = error;
}

void InterruptsHeld::KeepToTheEnd() { m_held = false; }

void KeepOnInterrupt() {
    g_armed = 0;
    for (int k = 0; k < kSignalCount; ++k) {
        if (g_installed[k]) sigaction(kSignals[k], &g_before[k], nullptr);
        g_installed[k] = false;
    }
}
#endif

void HoldInterruptsToTheEnd() {
    InterruptsHeld held;
    held.KeepToTheEnd();
}

}  // namespace qztool
