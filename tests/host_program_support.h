// Running the host program as a user runs it, and reading its output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/qz_platform.h"

namespace qztest {

inline std::string BinDir() {
    const char* env = std::getenv("QZ_BIN_DIR");
    return env && *env ? env : QZ_BIN_DIR;
}

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

inline ProgramRun Program(const std::vector<std::string>& args) {
    ProgramRun run;
    std::string error;
    run.exitCode = qzhost::RunProgram(BinDir() + "/qzhostprog", args, run.out, &run.err, error);
    if (!error.empty()) ADD_FAILURE() << error;
    return run;
}

// A command line as a reader would type it, for a trace.
inline std::string Shown(const std::vector<std::string>& args) {
    std::string shown;
    for (const std::string& a : args) shown += a + " ";
    return shown;
}

// A run ends as stated: its exit code, a text on stderr, and never the text
// `absent` on stdout.
struct Outcome {
    std::vector<std::string> args;
    int exitCode;
    std::string says;              // on stderr
    const char* absent = nullptr;  // on stdout
};

inline void ExpectOutcomes(const std::vector<Outcome>& cases) {
    for (const Outcome& c : cases) {
        ProgramRun run = Program(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << Shown(c.args) << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << Shown(c.args) << "\n" << run.err;
        if (c.absent) {
            EXPECT_EQ(run.out.find(c.absent), std::string::npos) << Shown(c.args) << "\n" << run.out;
        }
    }
}

// A script for ProgramInShell that ends a run still going after 20 seconds
// (one that waits for ever), with exit code 124.
constexpr char kWithin20Seconds[] = "exec timeout 20 \"$0\" \"$@\"";

// The program started by the shell: `script` runs it as "$0" with `args`
// as "$@" (`exec "$0" "$@" 2>&-` starts it with standard error closed, as a
// daemon may). `program` is its file, when not the build's own.
inline ProgramRun ProgramInShell(const std::string& script, const std::vector<std::string>& args,
                                 const std::string& program = BinDir() + "/qzhostprog") {
    std::vector<std::string> shell = {"-c", script, program};
    shell.insert(shell.end(), args.begin(), args.end());
    ProgramRun run;
    std::string error;
    run.exitCode = qzhost::RunProgram("/bin/sh", shell, run.out, &run.err, error);
    if (!error.empty()) ADD_FAILURE() << error;
    return run;
}

// Every text that stands between `open` and the next `close` in `text`.
inline std::vector<std::string> Between(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        at += open.size();
        const std::size_t end = text.find(close, at);
        if (end == std::string::npos) break;
        found.push_back(text.substr(at, end - at));
        at = end + close.size();
    }
    return found;
}

// The number after `"key":` in a JSON line, or -1.
inline long NumberAfter(const std::string& line, const std::string& key) {
    const std::size_t at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + key.size() + 3, nullptr, 10);
}

// Signals sent together, a row of a test's table.
struct SignalsSent {
    const char* what;
    std::vector<int> signals;
    // As QZ_SIGNAL_AT_CLOSE takes them (libqzfailingclose.so): their numbers,
    // comma-separated.
    std::string List() const {
        std::string list;
        for (const int s : signals) list += (list.empty() ? "" : ",") + std::to_string(s);
        return list;
    }
};

// A run refused for the host's 32-bit counts: exit code 2, nothing on
// stdout, and a message with the model's bound (past 2^31 - 1), the limit,
// and `coarser`, what makes the grid coarser.
inline void ExpectHostCountRefusal(const ProgramRun& run, const std::string& coarser) {
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.out, "");
    const std::size_t at = run.err.find("the distribution's structure pass failed (status -1): refused: ");
    ASSERT_NE(at, std::string::npos) << run.err;
    long long equations = -1, nonZeros = -1;
    EXPECT_EQ(std::sscanf(run.err.c_str() + run.err.find("refused: ", at),
                          "refused: the model may have up to %lld equations and %lld non-zeros", &equations, &nonZeros),
              2)
        << run.err;
    EXPECT_GT(std::max(equations, nonZeros), 2147483647LL) << run.err;
    EXPECT_NE(run.err.find("the host counts each in 32 bits (at most 2^31 - 1 = 2147483647); give a coarser grid: " +
                           coarser + "\n"),
              std::string::npos)
        << run.err;
}

}  // namespace qztest
