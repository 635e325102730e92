// Running the host program as a user runs it, and reading its output.
#pragma once

#include <gtest/gtest.h>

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

// The equations and non-zeros that a refusal for the host's 32-bit counts
// gives as the model's bound ("may have up to E equations and N non-zeros"),
// or -1s when the message holds none.
struct CountBound {
    long long equations = -1, nonZeros = -1;
};
inline CountBound CountBoundIn(const std::string& message) {
    CountBound b;
    const std::size_t at = message.find("may have up to ");
    if (at != std::string::npos)
        std::sscanf(message.c_str() + at, "may have up to %lld equations and %lld non-zeros", &b.equations,
                    &b.nonZeros);
    return b;
}

}  // namespace qztest
