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
#include <filesystem>
#include <string>
#include <vector>

#include "tests/address_sanitizer.h"
#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"

namespace {

using qztest::ProgramRun;
using RefusedMemory = qztest::EquationFile;

// What a refusal by the system says, with or without its figures.
constexpr char kNoMemory[] = "qzhostprog: refused: the system has no more memory for the run";

#ifdef QZ_ADDRESS_SANITIZER
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The allocation numbered `plain` in the plain build, `sanitized` in the
// sanitizer build.
constexpr int InThisBuild(int plain, int sanitized) { return kSanitized ? sanitized : plain; }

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

// A step of the library whose allocations are refused (a factory, a model
// making its default objects, a property taking a value, the passes of a
// procedure call) takes down what it built and fails, with no exception for
// the host; the program tells that from a step that fails with memory to
// spare by the refusals the host's allocator counted during the step. A
// refusal ends the run as every other does: exit code 2, the words that
// memory was refused, the equation file as it was and nothing beside it. A
// library whose factory makes nothing with memory to spare is at fault: exit
// code 1. A refusal while the host keeps a procedure call or its equation
// leaves no reference behind (the sanitizer build's leak check ends such a
// run with 1). Each refused allocation, counted from the moment the dump's
// stream is taken or the model library is loaded, is one that the step
// named makes; where the plain build and the sanitizer build count
// differently (the sanitizer's allocator refuses the host's blocks only),
// each has its own.
TEST_F(RefusedMemory, InTheLibraryEndsTheRunAsARefusal) {
    const std::string bin = qztest::BinDir() + "/";
    const std::vector<std::string> dist1d = {"dist1d", "--hod", "2", "--integrals", "idx", "--spacing", "0.05"};
    const std::vector<std::string> interp = {"interp", "--x", "1", "--a", "0,1", "--b", "0,2"};
    const struct {
        const char* from;     // QZ_REFUSE_MEMORY_FROM
        int refused;          // which allocation from then on is refused; 0: none
        const char* step;     // the step of the library that makes it
        std::vector<std::string> command;
        bool equations;  // whether the command writes the equation file
        int exitCode;
        const char* says;
    } rows[] = {
        {"stream", 1, "DOMAINFactory", dist1d, true, 2, kNoMemory},
        {"stream", 5, "DOMAINFactory", dist1d, true, 2, kNoMemory},
        {"stream", 20, "DOMAINFactory", dist1d, true, 2, kNoMemory},
        {"stream", 51, "DISTRIBUTION1DFactory", dist1d, true, 2, kNoMemory},
        {"stream", 91, "DISTRIBUTION2DFactory", {"dist2d", "--x-spacing", "0.05", "--y-spacing", "0.05"}, true, 2,
         kNoMemory},
        {"stream", 131, "DISTRIBUTION3DFactory", {"dist3d"}, true, 2, kNoMemory},
        // Before the memory limit is set the refusal names no limit; from
        // then on it names the limit.
        {"loaded", 1, "the program keeping the model library's path", {"domain"}, false, 2,
         "qzhostprog: refused: the system has no more memory for the run (the machine's memory"},
        {"loaded", 2, "DOMAINFactory", {"domain"}, false, 2,
         "qzhostprog: refused: the system has no more memory for the run, below its limit of "},
        {"loaded", 6, "QZProc_INTERPOLATEFactory", interp, false, 2, kNoMemory},
        {"loaded", InThisBuild(47, 41), "the domain's default objects", {"domain"}, false, 2, kNoMemory},
        {"stream", InThisBuild(269, 156), "the distribution's default objects", dist1d, true, 2,
         "refused: the system has no more memory for the run"},
        {"stream", InThisBuild(272, 158), "the value of --integrals", dist1d, true, 2, kNoMemory},
        {"loaded", InThisBuild(31, 27), "the model keeping the INTERP call", interp, false, 2, kNoMemory},
        {"loaded", 38, "the equation pass of the INTERP call", interp, false, 2, kNoMemory},
        {"loaded", InThisBuild(40, 34), "the equation system keeping the INTERP call's equation", interp, false, 2,
         kNoMemory},
        // Memory to spare: the library's fault.
        {"", 0, "DOMAINFactory", {"--library", bin + "libqzfactorymakingnothing.so", "dist1d"}, true, 1,
         "qzhostprog dist1d: DOMAINFactory returned nothing\n"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args = {"--quiet"};
        args.insert(args.end(), row.command.begin(), row.command.end());
        if (row.equations) args.insert(args.end(), {"--equations", file});
        SCOPED_TRACE(qztest::Shown(args) + ", allocation " + std::to_string(row.refused) + " from " + row.from +
                     " refused, in " + row.step);
        qztest::Put(file, kOld);
        const std::string refusing =
            row.refused == 0 ? std::string()
                             : std::string("QZ_REFUSE_MEMORY_FROM=") + row.from + " QZ_REFUSE_MEMORY=once" +
                                   " QZ_REFUSE_MEMORY_AFTER=" + std::to_string(row.refused - 1) +
                                   " LD_PRELOAD=\"${0%/*}/libqzrefusedmemory.so\"";
        const ProgramRun r = qztest::ProgramInShell(
            refusing + " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" exec \"$0\" \"$@\"",
            args);
        EXPECT_EQ(r.exitCode, row.exitCode) << r.err;
        EXPECT_NE(r.err.find(row.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(qztest::Contents(file), kOld);
        EXPECT_EQ(qztest::Beside(file), std::vector<std::string>{});
    }
}

// interp computes its residual and Jacobian row through the procedure once
// its equation is made, where a refusal leaves no failure of its own (a
// residual not a number, a row cut short). Each allocation of the run in
// turn, from the model library's loading on, refused: the run ends with 0
// and the result of a run without a refusal, or with 2, the refusal's words
// and nothing on standard output. The system's loader, which loads the
// procedure library, allocates for itself: the host does not count its
// refusals, which end the run with 1 and the loader's reason, as a library
// that cannot be loaded. The sweep goes on until a run meets no refusal:
// past the run's last allocation.
TEST_F(RefusedMemory, NeverGivesAWrongInterpResult) {
    const std::vector<std::string> args = {"--quiet", "interp", "--x", "0.5", "--a", "0,1,2", "--b", "1,2,4"};
    const ProgramRun reference = qztest::Program(args);
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const std::string note = std::filesystem::path(file).parent_path().string() + "/refused";
    int refusedRuns = 0;
    bool pastTheLast = false;
    for (int refused = 1; refused <= 2000 && !pastTheLast; ++refused) {
        SCOPED_TRACE("allocation " + std::to_string(refused) + " from the library's loading refused");
        std::filesystem::remove(note);
        const ProgramRun r = qztest::ProgramInShell(
            "QZ_REFUSE_MEMORY_FROM=loaded QZ_REFUSE_MEMORY=once QZ_REFUSE_MEMORY_AFTER=" +
                std::to_string(refused - 1) + " QZ_REFUSED_MEMORY_NOTE='" + note +
                "' LD_PRELOAD=\"${0%/*}/libqzrefusedmemory.so\""
                " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" exec \"$0\" \"$@\"",
            args);
        pastTheLast = !std::filesystem::exists(note);
        if (!pastTheLast) ++refusedRuns;
        if (r.exitCode == 0) {
            EXPECT_EQ(r.out, reference.out);
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_EQ(r.out, "");
            const bool notLoaded = r.exitCode == 1 && r.err.find("the procedure library cannot be loaded (status -1): ") !=
                                                          std::string::npos;
            if (!notLoaded) {
                EXPECT_EQ(r.exitCode, 2) << r.err;
                EXPECT_NE(r.err.find("refused: the system has no more memory for the run"), std::string::npos) << r.err;
            }
        }
    }
    EXPECT_GT(refusedRuns, 0);
    EXPECT_TRUE(pastTheLast) << "every run met a refusal";
}

}  // namespace
#endif
