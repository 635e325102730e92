// A file that an interrupted run removes: the equation file written under a
// name of its own until the run ends. Every signal that ends a process
// unless it is caught (Ctrl-C's SIGINT, SIGTERM, SIGHUP, SIGQUIT, a
// CPU-time limit's SIGXCPU, SIGALRM, SIGUSR1, the real-time signals from
// SIGRTMIN as the C library gives it, ...)
// removes it and then ends the process by the same signal, as it would have
// without it, so that the exit status still tells the signal. A signal that
// was ignored when the program started (nohup, a background job) stays
// ignored; so do SIGPIPE and SIGXFSZ, which the program ignores to have a
// write fail with its reason; one that another part of the process handles
// (a sanitizer) keeps its handler. The program's own failure (a fault, an abort)
// removes it too, and then ends the process as it would have. SIGKILL
// cannot be caught: the file stays. Nor can signals 32 and 33 (glibc's, below
// its SIGRTMIN), which the C library keeps a program from catching: they end
// the process by their default action, the file staying. One file at a time.
// Once the run has gone through (EndInterruptsWith), those signals end it at
// once with the exit code it ends with, never by the signal, saying first
// what the run has to say last (its last words, made beforehand, so that
// saying them needs no memory): a run ended by a signal is one that left the
// file as it was.
// Windows: nothing is removed; Ctrl-C and Ctrl-Break end the run with a
// failure code (EndInterruptedRunsAsFailures), or with the run's exit code
// once it has gone through. A step that holds the interrupts (putting the
// file in place and storing the code) holds Ctrl-C until it ends, so that
// Ctrl-C meets the file either not in place, or in place with its code; no
// step begins after Ctrl-C has met the code.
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

// What a run says last on standard error, once its equation file may have
// been written: texts made while memory could still be had, said one after
// another up to the first null one. They are copied where they are taken
// (into storage that lasts as long as the process, 32 KiB; longer words
// lose their middle, "..." in its place, so that their end still stands),
// so that they may go once the call returns.
struct LastWords {
    const char* parts[4] = {};
};

// The run has gone through: its equation file is in place, or its dump
// reached where it goes. From now on a signal above, or one that was held
// until now, ends the process at once with `status`, the exit code the run
// ends with (0, or 3 for a check that found a rule not exact), rather than
// by the signal, after it has said `words` (what SayLastWords has not said
// of them yet), as far as standard error takes them at once: a signal that
// comes while the run writes its last lines (to a pipe that nobody reads,
// or a terminal whose output is paused) ends it with what it has done, and
// never waits there, nor stops for job control. Called again, it changes
// the status and the words as one step (2 and a message for a failure told
// after the file was written).
void EndInterruptsWith(int status, const LastWords& words = LastWords());
// Writes `words` on standard error without memory, the same words as
// EndInterruptsWith's where the run ends with a status, waiting for room
// where standard error has none, the signals free to come: one that comes
// meanwhile ends the run, and says what is left of them when it came
// between two writes (during a write, what it said is not known, and
// nothing more is said): no byte is written twice. Standard error's flags,
// which every process that shares it shares, are left as they are.
// Windows: nothing is held while they are written.
void SayLastWords(const LastWords& words);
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
// it ends. Windows: Ctrl-C and Ctrl-Break wait for it to end, so that
// putting the file in place and storing its exit code are one step for them
// as well.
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

#ifdef _WIN32
// The exit code that Ctrl-C ends the process with now, as the console
// handler decides it: the run's once it has gone through, else
// STATUS_CONTROL_C_EXIT. It waits while a step holds the interrupts.
unsigned long InterruptedExitCode();
#endif

}  // namespace qztool
