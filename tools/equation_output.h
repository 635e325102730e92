// Where the JSON-lines dump of --equations goes. A file is written beside
// its path under a name of its own, made for its user alone and then given
// the group, ACL and permission bits of the file it replaces (no wider
// than it), and put in place only when the run succeeded: a run refused on the
// way, a write that fails part way (a full disk, a file size limit), a
// report that did not reach standard output or a signal that ends the run
// (Ctrl-C, SIGTERM, SIGHUP, a CPU-time limit's SIGXCPU, ...) leaves a file of that name as it was and nothing else
// behind; once the file is in place the run has gone through, and a signal
// ends it at once with the exit code it ends with. That name cannot be foreseen
// (where the system's random source gives nothing, the run is refused), and
// a name found taken (another user's) is passed over, never followed or
// removed. Where no name of its
// own can be made beside a file that may be written (a folder the user may
// not write into), or no new file may take its name (a file bound onto it,
// an append-only or immutable folder, a sticky folder where neither is the
// user's), the file is written in place, emptied only when the dump begins,
// after everything the run prints reached standard output (for such a file
// the check comes before the dump). An append-only or immutable file, and a
// path where nothing stands in an append-only folder (a file made there
// could be neither renamed nor removed), are refused before any work. What
// is not a regular file (a
// device such as /dev/full, a pipe) is written where it is. Standard output
// ("-", or the file or pipe that standard output is) takes the dump through
// its own descriptor; while it does, what the run prints for people goes to
// standard error, so that standard output holds the JSON lines alone. The
// regular file that standard error goes to is refused (standard output
// too): its messages would be lost with it, or mixed into the dump. In a
// shared folder (the sticky bit, and anyone may write into it, as /tmp),
// another user's file, FIFO or socket, or a path through another user's link
// there, is refused before any work, for root too, as the system's own rules
// for such folders do: another user is neither the user nor the folder's
// owner. So it is when the file is named by another process's descriptor in
// /proc: it is held to the rules of the folder it stands in, found by its
// name, and refused where no name leads to it. The path is followed a name at a time through open folders, and
// what is written is what was checked: a file put in its place in the
// meantime is refused, with nothing written.
#pragma once
#include <cstdio>
#include <string>

namespace qztool {

// Where the file is written. POSIX: the folder it stands in and what stands
// there, held open from the check before any work to the end of the dump,
// and its name in that folder; Windows: `name` is its path.
struct EquationPlace {
    int folder = -1;
    std::string name;
    int node = -1;
};

class EquationOutput {
public:
    // A run begins: one before it in the process that went through no
    // longer decides how a signal ends this one (EndInterruptsBySignal).
    EquationOutput();
    // Discards what was written unless Commit succeeded.
    ~EquationOutput();
    EquationOutput(const EquationOutput&) = delete;
    EquationOutput& operator=(const EquationOutput&) = delete;

    // Checks that `path` can be written and opens its stream, before any
    // work: false, with the system's reason, when it cannot.
    bool Open(const std::string& path, std::string& error);
    // The dump begins, after the run's report: its stream (null before
    // Open). A file written in place is emptied now, so that a run refused
    // before leaves it as it was; one whose report did not reach standard
    // output leaves it as it was too (the dump goes nowhere, and Commit
    // fails).
    std::FILE* Begin();
    // Whether the file is written in place, to be emptied by Begin (from
    // Open until then): everything the run prints on standard output comes
    // before Begin for it, so that a run whose output was lost leaves it as
    // it was.
    bool WrittenInPlace() const { return m_emptyAtBegin; }
    // Ends the dump: the file is flushed, closed and put in place of the
    // path; false, with the reason, when any of it failed or the run's
    // report did not reach standard output (nothing replaced). Once it is in
    // place, a signal ends the run with `status`, the exit code the run ends
    // with (EndInterruptsWith).
    bool Commit(int status, std::string& error);

private:
    bool OpenStandardOutput(std::string& error);
    // `failed`: the errno of the making of the new file that failed, 0 when
    // no name could be drawn for it.
    bool OpenBeside(int mode, std::string& error, int& failed);
    bool OpenInPlace(std::string& error);
    bool OpenUnnamed(std::string& error);
    void Discard();
    void RestoreStandardOutput();

    std::string m_path;     // as given
    EquationPlace m_place;  // the file Commit replaces (where a link leads), or writes where it is
    std::string m_partial;  // the name written until Commit, beside it; empty when written where it is
    std::FILE* m_file = nullptr;
    bool m_emptyAtBegin = false;  // a file written in place, not emptied yet
    bool m_whereItIs = false;     // a device or a pipe, written where it is
    bool m_written = false;       // what stands at the path holds the dump (from Begin on)
    int m_beginError = 0;         // why it could not be emptied
    int m_savedStdout = -1;       // standard output's own descriptor while the dump has it
    int m_unnamed = -1;           // a file with no name yet, named by Commit (an append-only folder)
};

}  // namespace qztool
