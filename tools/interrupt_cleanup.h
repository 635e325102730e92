// A file that an interrupted run removes: the equation file written under a
// name of its own until the run ends. Ctrl-C (SIGINT), SIGTERM and SIGHUP
// remove it and then end the process by the same signal, as they would have
// without it, so that the exit status still tells the signal. A signal that
// was ignored when the program started (nohup, a background job) stays
// ignored. SIGKILL cannot be caught: the file stays. One file at a time.
// Windows: nothing is removed; Ctrl-C and Ctrl-Break end the run with a
// failure code (EndInterruptedRunsAsFailures).
#pragma once
#include <string>

#ifndef _WIN32
#include <csignal>
#endif

namespace qztool {

// From now on, until KeepOnInterrupt, the signals above remove `name` from
// the folder open as `folder` (its descriptor stays open until then), or the
// path `name` when `folder` is -1.
void RemoveOnInterrupt(int folder, const std::string& name);
// The signals act as before RemoveOnInterrupt again.
void KeepOnInterrupt();

// While one lives, the signals above wait (they are blocked), so that making
// a file and RemoveOnInterrupt of its name are one step, and so are freeing
// the name (a rename, a removal) and KeepOnInterrupt: an interrupt in
// between neither leaves the file behind nor removes a name that another
// made (one the run found taken, or made again once freed). They come when
// it ends. Windows: nothing.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

    // The signals stay held when it ends, until the process exits: once the
    // equation file is in place the run has gone through, and a signal that
    // comes then must not make it look interrupted (one that came while they
    // were held is never acted on). Windows: Ctrl-C and Ctrl-Break no longer
    // end the run.
    void KeepToTheEnd();

private:
#ifndef _WIN32
    sigset_t m_before;
    bool m_held = false;
#endif
};

// As InterruptsHeld::KeepToTheEnd, from now on.
void HoldInterruptsToTheEnd();

// Windows: from now on Ctrl-C and Ctrl-Break end the process at once with
// exit code STATUS_CONTROL_C_EXIT (0xC000013A), the code Windows gives a
// program that has no handler of its own; wine's own handler would end it
// with 0, which a script takes for success. Elsewhere nothing: the signals
// end the process.
void EndInterruptedRunsAsFailures();

}  // namespace qztool
