// A file that an interrupted run removes: the equation file written under a
// name of its own until the run ends. Every signal that ends a process
// unless it is caught (Ctrl-C's SIGINT, SIGTERM, SIGHUP, SIGQUIT, a
// CPU-time limit's SIGXCPU, SIGALRM, SIGUSR1, the real-time signals, ...)
// removes it and then ends the process by the same signal, as it would have
// without it, so that the exit status still tells the signal. A signal that
// was ignored when the program started (nohup, a background job) stays
// ignored; so do SIGPIPE and SIGXFSZ, which the program ignores to have a
// write fail with its reason; one that another part of the process handles
// (a sanitizer) keeps its handler. The program's own failure (a fault, an abort)
// removes it too, and then ends the process as it would have. SIGKILL
// cannot be caught: the file stays. One file at a time.
// Once the run has gone through (EndInterruptsWith), those signals end it at
// once with the exit code it ends with, never by the signal: a run ended by a
// signal is one that left the file as it was.
// Windows: nothing is removed; Ctrl-C and Ctrl-Break end the run with a
// failure code (EndInterruptedRunsAsFailures), or with the run's exit code
// once it has gone through.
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
// The signals act as before RemoveOnInterrupt again (or end the run with
// its exit code, once it has gone through).
void KeepOnInterrupt();

// The run has gone through: its equation file is in place, or its dump
// reached where it goes. From now on a signal above, or one that was held
// until now, ends the process at once with `status`, the exit code the run
// ends with (0, or 3 for a check that found a rule not exact), rather than
// by the signal: a signal that comes while the run writes its last lines
// (to a pipe that nobody reads, or a terminal whose output is paused) ends
// it with what it has done, and it never waits there with the signals
// ignored. Called again, it changes the status (2 for a failure told after
// the file was written).
void EndInterruptsWith(int status);
// Whether EndInterruptsWith was called (since EndInterruptsBySignal).
bool InterruptsEndWithAStatus();
// A new run begins, in a process that may have run others: the signals end
// it by themselves again, as before EndInterruptsWith.
void EndInterruptsBySignal();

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

private:
#ifndef _WIN32
    sigset_t m_before;
    bool m_held = false;
#endif
};

// Windows: from now on Ctrl-C and Ctrl-Break end the process at once with
// exit code STATUS_CONTROL_C_EXIT (0xC000013A), the code Windows gives a
// program that has no handler of its own; wine's own handler would end it
// with 0, which a script takes for success. Elsewhere nothing: the signals
// end the process.
void EndInterruptedRunsAsFailures();

}  // namespace qztool
