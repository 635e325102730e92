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

namespace qztool {

// From now on, until KeepOnInterrupt, the signals above remove `name` from
// the folder open as `folder` (its descriptor stays open until then), or the
// path `name` when `folder` is -1.
void RemoveOnInterrupt(int folder, const std::string& name);
// The signals act as before RemoveOnInterrupt again.
void KeepOnInterrupt();

// Windows: from now on Ctrl-C and Ctrl-Break end the process at once with
// exit code STATUS_CONTROL_C_EXIT (0xC000013A), the code Windows gives a
// program that has no handler of its own; wine's own handler would end it
// with 0, which a script takes for success. Elsewhere nothing: the signals
// end the process.
void EndInterruptedRunsAsFailures();

}  // namespace qztool
