// Progress of a long run, on standard error: the size of the model before
// its passes, then a line as each stage begins (layout, structure pass,
// expression pass, dump, check) with the time since the run began. On a
// terminal the stage line is rewritten in place; otherwise each is a line of
// its own, for logs and pipes. --quiet turns it off.
#pragma once
#include <chrono>
#include <string>

namespace qztool {

// Set by the program's --quiet.
inline bool g_quiet = false;

// Takes away a stage line that stands in place on the terminal, so that a
// message to standard error starts a line of its own.
void ClearProgressLine();

class Progress {
public:
    // `command` names the lines: "qzhostprog dist1d: ...".
    explicit Progress(const char* command);
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // A line that stays, such as the size of the model.
    void Note(const std::string& text);
    // The stage that begins now.
    void Stage(const char* name);
    // Stage of the Progress at `progress`: the host's hook as a pass begins
    // (qzhost::RunEquationPasses).
    static void PassStarted(const char* pass, void* progress) { static_cast<Progress*>(progress)->Stage(pass); }
    // The run's work is over: the time it took. Needs no memory: it comes
    // after the equation file took its place.
    void Done();
    // Takes an in-place line away before the command prints a report.
    void Clear();

private:
    // A line made without memory: "qzhostprog dist1d: [1.25 s] dump", cut
    // to its size.
    struct Text {
        char text[256];
    };
    Text Line(const char* what) const;

    const char* m_command;
    bool m_quiet, m_terminal;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace qztool
