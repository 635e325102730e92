/*
 * Writes a run's progress to standard error. On a terminal a stage line is rewritten in place with
 * a carriage return and erase-to-end-of-line, and g_inPlace records that one stands unended, so
 * that Note, Done, Clear and ClearProgressLine erase it before anything else is written. Standard
 * output is flushed before each line so that the command's own output comes first.
 */
#include "tools/progress.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "tools/standard_streams.h"

namespace qztool {
namespace {

bool ErrorStreamIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

// A stage line stands on the terminal, unended.
bool g_inPlace = false;

}  // namespace

void ClearProgressLine() {
    if (!g_inPlace) return;
    std::fprintf(stderr, "\r\x1b[K");
    std::fflush(stderr);
    g_inPlace = false;
}

Progress::Progress(const char* command)
    : m_command(command), m_quiet(g_quiet), m_terminal(!g_quiet && ErrorStreamIsTerminal()),
      m_start(std::chrono::steady_clock::now()) {}

Progress::Text Progress::Line(const char* what) const {
    // Milliseconds cut to hundredths: 1257 ms gives 125, printed as 1.25.
    const long long centiseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count() / 10;
    Text line;
    std::snprintf(line.text, sizeof line.text, "qzhostprog %s: [%lld.%02lld s] %s", m_command, centiseconds / 100,
                  centiseconds % 100, what);
    return line;
}

void Progress::Note(const std::string& text) {
    if (m_quiet) return;
    Clear();
    FlushStandardOutput();
    std::fprintf(stderr, "qzhostprog %s: %s\n", m_command, text.c_str());
    std::fflush(stderr);
}

void Progress::Stage(const char* name) {
    if (m_quiet) return;
    FlushStandardOutput();  // what the command printed comes first
    const Text line = Line(name);
    if (m_terminal) {
        // No newline: the next Stage overwrites it, and g_inPlace tells any other message to clear
        // it first.
        std::fprintf(stderr, "\r%s\x1b[K", line.text);
        g_inPlace = true;
    } else {
        std::fprintf(stderr, "%s\n", line.text);
    }
    std::fflush(stderr);
}

void Progress::Done() {
    if (m_quiet) return;
    // On a terminal no "done" line is left behind; the stage line is only erased.
    if (m_terminal) {
        Clear();
        return;
    }
    FlushStandardOutput();
    std::fprintf(stderr, "%s\n", Line("done").text);
    std::fflush(stderr);
}

void Progress::Clear() { ClearProgressLine(); }

}  // namespace qztool
