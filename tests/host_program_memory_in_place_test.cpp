// Once the equation file has taken its place the run has gone through, and
// nothing it does from then on needs memory: the note that the file was
// written and the last progress line are made without it. A system that has
// no more memory from then on, for one allocation or for every one, neither
// ends the run by a signal nor has it say what reads as a file left as it
// was: the run ends with 0, the dump in the file.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <string>
#include <vector>

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"

namespace {

using qztest::Beside;
using qztest::Contents;
using qztest::Program;
using qztest::ProgramRun;

using MemoryInPlace = qztest::EquationFile;

TEST_F(MemoryInPlace, RefusedOnceTheFileTookItsPlace) {
    const std::vector<std::string> model = {"dist2d", "--x-spacing", "0.05", "--y-spacing", "0.05"};
    std::vector<std::string> args = {"--quiet"};
    args.insert(args.end(), model.begin(), model.end());
    args.insert(args.end(), {"--equations", "-"});
    const ProgramRun dump = Program(args);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    args.back() = file;  // longer than a string holds without memory of its own
    const ProgramRun report = Program(args);
    ASSERT_EQ(report.exitCode, 0) << report.err;

    const struct {
        const char* refused;  // QZ_REFUSE_MEMORY
        bool quiet;
    } rows[] = {{"once", true}, {"always", true}, {"once", false}, {"always", false}};
    for (const auto& row : rows) {
        std::vector<std::string> run = args;
        if (!row.quiet) run.erase(run.begin());
        SCOPED_TRACE(std::string("memory refused ") + row.refused + (row.quiet ? ", --quiet" : ", with progress"));
        qztest::Put(file, kOld);
        const ProgramRun r = qztest::ProgramInShell(
            std::string("QZ_REFUSE_MEMORY=") + row.refused +
                " LD_PRELOAD=\"${0%/*}/libqzmemoryafterrename.so\""
                " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" exec \"$0\" \"$@\"",
            run);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, report.out);
        if (row.quiet) {
            EXPECT_EQ(r.err, "");
        } else {
            const std::string done = "] done\n";
            EXPECT_TRUE(r.err.size() > done.size() && r.err.compare(r.err.size() - done.size(), done.size(), done) == 0)
                << r.err;
        }
        EXPECT_EQ(Contents(file), dump.out);
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}

}  // namespace
#endif
