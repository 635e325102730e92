// Where the JSON-lines dump of --equations goes. A file is written beside
// its path under a name of its own and put in place only when the run
// succeeded: a run refused on the way, or a write that fails part way (a
// full disk, a file size limit), leaves a file of that name as it was and
// nothing else behind. What is not a file (a device such as /dev/full, a
// pipe) is written where it is, as standard output ("-") is; while the dump
// has standard output, what the run prints for people goes to standard
// error, so that standard output holds the JSON lines alone.
#pragma once
#include <cstdio>
#include <string>

namespace qztool {

class EquationOutput {
public:
    EquationOutput() = default;
    // Discards what was written unless Commit succeeded.
    ~EquationOutput();
    EquationOutput(const EquationOutput&) = delete;
    EquationOutput& operator=(const EquationOutput&) = delete;

    // Checks that `path` can be written and opens its stream, before any
    // work: false, with the system's reason, when it cannot.
    bool Open(const std::string& path, std::string& error);
    // The stream of the dump (null before Open).
    std::FILE* File() const { return m_file; }
    // Ends the dump: the file is flushed, closed and put in place of the
    // path; false, with the reason, when any of it failed (nothing replaced).
    bool Commit(std::string& error);

private:
    void Discard();
    void RestoreStandardOutput();

    std::string m_path;     // as given
    std::string m_target;   // the file Commit replaces (where a link leads)
    std::string m_partial;  // the file written until Commit; empty when written in place
    std::FILE* m_file = nullptr;
    int m_savedStdout = -1;  // standard output's own descriptor while the dump has it
};

}  // namespace qztool
