// Once the equation file has taken its place the run has gone through, and
// nothing it does from then on needs memory: the note that the file was
// written is made before, and the last progress line needs none. A system
// that has no more memory from then on, for one allocation or for every
// one, neither ends the run by a signal nor has it say what reads as a file
// left as it was: the run ends with 0, the dump in the file. Before that, a
// refusal that reaches the program's end is said without memory as well:
// exit code 2, the file as it was and nothing beside it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <string>
#include <vector>

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"

namespace {

using qztest::ProgramRun;
using RefusedMemory = qztest::EquationFile;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(RefusedMemory, EndsTheRunWithWhatItDid) {
    const std::vector<std::string> model = {"dist2d", "--x-spacing", "0.05", "--y-spacing", "0.05"};
    std::vector<std::string> args = {"--quiet"};
    args.insert(args.end(), model.begin(), model.end());
    args.insert(args.end(), {"--equations", "-"});
    const ProgramRun dump = qztest::Program(args);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    args.back() = file;  // longer than a string holds without memory of its own
    const ProgramRun report = qztest::Program(args);
    ASSERT_EQ(report.exitCode, 0) << report.err;

    const struct {
        const char* from;     // QZ_REFUSE_MEMORY_FROM: the file put in place, or the dump's stream taken
        const char* refused;  // QZ_REFUSE_MEMORY
        bool quiet;
    } rows[] = {{"renamed", "once", true},  {"renamed", "always", true}, {"renamed", "once", false},
                {"renamed", "always", false}, {"stream", "always", true}};
    for (const auto& row : rows) {
        std::vector<std::string> run = args;
        if (!row.quiet) run.erase(run.begin());
        SCOPED_TRACE(std::string("memory refused ") + row.refused + " from " + row.from +
                     (row.quiet ? ", --quiet" : ", with progress"));
        qztest::Put(file, kOld);
        const ProgramRun r = qztest::ProgramInShell(
            std::string("QZ_REFUSE_MEMORY_FROM=") + row.from + " QZ_REFUSE_MEMORY=" + row.refused +
                " LD_PRELOAD=\"${0%/*}/libqzrefusedmemory.so\""
                " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" exec \"$0\" \"$@\"",
            run);
        EXPECT_EQ(qztest::Beside(file), std::vector<std::string>{});
        if (std::string(row.from) == "stream") {
            EXPECT_EQ(r.exitCode, 2) << r.err;
            EXPECT_TRUE(EndsWith(r.err, "qzhostprog: refused: the system has no more memory for the run\n")) << r.err;
            EXPECT_EQ(qztest::Contents(file), kOld);
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, report.out);
        if (row.quiet) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_TRUE(EndsWith(r.err, "] done\n")) << r.err;
        }
        EXPECT_EQ(qztest::Contents(file), dump.out);
    }
}

}  // namespace
#endif
