// Where the host program's output goes, run as a user runs it: an equation
// file is replaced only by a run that went through (a refused run, a write
// that fails part way or an interrupt leaves it as it was, with nothing
// beside it); with the
// dump on standard output, standard output holds the JSON lines alone; the
// size of the model and the stages of the run are shown on standard error,
// line by line when that is not a terminal, and not at all with --quiet; the
// domain view can leave out the location of every node.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"
#include "tests/spawned_program.h"

namespace {

using qztest::Beside;
using qztest::Contents;
using qztest::EquationFile;
using qztest::Lines;
using qztest::Program;
using qztest::ProgramRun;
using qztest::Put;

// Every way a run is refused after the file was named: the file keeps what
// it held, and nothing is left beside it.
TEST_F(EquationFile, ARefusedRunLeavesItAsItWas) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } refused[] = {
#ifndef _WIN32
        // On Windows the limit counts the model library's allocations alone,
        // which this model keeps under it.
        {{"--memory-limit", "40", "dist1d", "--spacing", "1e-5", "--equations", file}, "limit of 40 MB"},
#endif
        {{"dist1d", "--method", "CFD5", "--equations", file}, "CFD5"},
        {{"dist1d", "--order", "1", "--used-order", "2", "--equations", file}, "HIGHESTORDERXDERIVATIVEUSED 2"},
        {{"dist1d", "--equations", file, "--no-such-option"}, "--no-such-option"},
        {{"dist2d", "--x-method", "CFD5", "--equations", file}, "CFD5"},
        {{"dist3d", "--x-spacing", "0.00142857", "--y-spacing", "0.00142857", "--z-spacing", "0.00142857",
          "--equations", file},
         "structure pass failed"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.args[0] + " " + r.args[1] + " " + r.args[2]);
        Put(file, kOld);
        const ProgramRun run = Program(r.args);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
        EXPECT_EQ(Contents(file), kOld);
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}

TEST_F(EquationFile, ARunThatWentThroughReplacesIt) {
    for (const char* command : {"dist1d", "dist2d"}) {
        Put(file, kOld);
        const ProgramRun run = Program({"--quiet", command, "--equations", file});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = Lines(Contents(file));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind("{\"kind\":\"system\",", 0), 0u) << lines.front();
        EXPECT_EQ(lines.front().find("earlier"), std::string::npos);
        EXPECT_EQ(lines.back().rfind("{\"kind\":\"nodes\",", 0), 0u) << lines.back();
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}

#ifndef _WIN32
// A write that fails part way is a failure of the run's environment, with
// the code of a refusal (2), not of the library (1): the file past its size
// limit keeps what it held; a device that is full is written where it is.
TEST_F(EquationFile, AWriteThatFailsPartWayIsRefused) {
    ProgramRun run = qztest::ProgramInShell("ulimit -f 50; exec \"$0\" \"$@\"",
                                            {"--quiet", "dist1d", "--spacing", "1e-4", "--equations", file});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("writing the equation file " + file + " failed: "), std::string::npos) << run.err;
    EXPECT_EQ(Contents(file), kOld);
    EXPECT_EQ(Beside(file), std::vector<std::string>{});

    run = Program({"--quiet", "dist1d", "--equations", "/dev/full"});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("writing the equation file /dev/full failed: "), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A signal that ends the run (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT, SIGABRT sent
// by another, SIGALRM, SIGUSR1, a CPU-time limit's SIGXCPU) takes away the
// file being written, and the
// process still dies of the signal. The run is held with the file open: its
// standard output is a pipe that nobody reads, and the report of every
// equation fills it; under a CPU-time limit of a second, it works on a
// model that takes longer than that.
TEST_F(EquationFile, AnInterruptedRunLeavesItAsItWas) {
    const std::vector<std::string> held = {"--quiet", "dist1d", "--spacing",   "1e-4",
                                           "--show",  "10000",  "--equations", file};
    const std::vector<std::string> working = {"--quiet", "dist1d", "--spacing", "5e-7", "--equations", file};
    const struct {
        int signal;
        bool byCpuLimit;
    } rows[] = {{SIGINT, false},  {SIGTERM, false}, {SIGHUP, false},  {SIGQUIT, false},
                {SIGABRT, false}, {SIGALRM, false}, {SIGUSR1, false}, {SIGXCPU, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(strsignal(row.signal));
        Put(file, kOld);
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        qztest::Spawn spawn;
        spawn.args = row.byCpuLimit ? working : held;
        spawn.out = row.byCpuLimit ? -1 : out[1];
        spawn.signals = {row.signal};
        const pid_t pid = qztest::SpawnProgram(spawn);
        close(out[1]);
        ASSERT_GT(pid, 0) << std::strerror(errno);
        // No core is dumped (SIGQUIT, SIGABRT, SIGXCPU).
        const struct rlimit noCore = {0, 0};
        EXPECT_EQ(prlimit(pid, RLIMIT_CORE, &noCore, nullptr), 0);
        if (row.byCpuLimit) {
            // A soft limit: the system sends SIGXCPU once the process has
            // used a second of CPU time.
            const struct rlimit second = {1, RLIM_INFINITY};
            EXPECT_EQ(prlimit(pid, RLIMIT_CPU, &second, nullptr), 0);
        } else {
            // The file being written stands beside the earlier one.
            for (int wait = 0; wait < 6000 && Beside(file).empty(); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(Beside(file).size(), 1u);
            kill(pid, row.signal);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        close(out[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == row.signal) << "status " << status;
        EXPECT_EQ(Contents(file), kOld);
        EXPECT_EQ(Beside(file), std::vector<std::string>{});
    }
}
#endif

// With the dump on standard output, standard output holds the same JSON
// lines as the file and nothing else; the report goes to standard error.
TEST_F(EquationFile, OnStandardOutputTheDumpStandsAlone) {
    for (const char* command : {"dist1d", "dist3d"}) {
        SCOPED_TRACE(command);
        const ProgramRun toFile = Program({"--quiet", command, "--check", "1", "--equations", file});
        ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
        const ProgramRun toOut = Program({"--quiet", command, "--check", "1", "--equations", "-"});
        ASSERT_EQ(toOut.exitCode, 0) << toOut.err;
        EXPECT_EQ(toOut.out, Contents(file));
        EXPECT_NE(toOut.err.find("structure pass:"), std::string::npos) << toOut.err;
        EXPECT_NE(toOut.err.find("every rule built for degree 1 is exact"), std::string::npos) << toOut.err;
        EXPECT_EQ(toFile.out, toOut.err);  // the same report, on the other stream
    }
}

// The size before the passes and a line as each stage begins, on standard
// error; the report on standard output is the same with --quiet, which
// shows none of it.
TEST(HostProgramProgress, StagesAreLinesOnStandardErrorUnlessQuiet) {
    const qztest::FreshFolder folder;
    const std::string file = folder.In("equations.jsonl");
    const struct {
        std::vector<std::string> args;
        const char* size;
    } runs[] = {
        {{"dist1d", "--method", "CFD4", "--hod", "2", "--integrals", "idx", "--check", "3", "--equations", file},
         "9 nodes, at most "},
        {{"dist2d", "--check", "2", "--equations", file}, " nodes, at most "},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.args[0]);
        const ProgramRun run = Program(r.args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string prefix = "qzhostprog " + r.args[0] + ": ";
        const std::vector<std::string> lines = Lines(run.err);
        std::vector<std::string> stages;
        for (const std::string& line : lines) {
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            const std::string rest = line.substr(prefix.size());
            if (rest[0] == '[') {
                const std::size_t close = rest.find(" s] ");
                ASSERT_NE(close, std::string::npos) << line;
                stages.push_back(rest.substr(close + 4));
            } else {
                EXPECT_NE(rest.find(r.size), std::string::npos) << line;
                EXPECT_NE(rest.find(" non-zeros; about "), std::string::npos) << line;
                EXPECT_NE(rest.find(" MB expected (limit "), std::string::npos) << line;
                EXPECT_EQ(stages, std::vector<std::string>{"layout"});  // after the layout, before the passes
            }
        }
        EXPECT_EQ(stages, (std::vector<std::string>{"layout", "structure pass", "expression pass", "dump", "check",
                                                    "done"}));
        std::vector<std::string> quiet = r.args;
        quiet.insert(quiet.begin(), "--quiet");
        const ProgramRun silent = Program(quiet);
        ASSERT_EQ(silent.exitCode, 0) << silent.err;
        EXPECT_EQ(silent.err, "");
        EXPECT_EQ(silent.out, run.out);
    }
}

// --no-nodes leaves out the location of every node and nothing else.
TEST(HostProgramDomain, NoNodesLeavesOutTheNodeListing) {
    const std::vector<std::string> settings = {"domain", "--method", "OCFE2", "--sections", "2", "--spacing", "0.2"};
    for (const bool json : {false, true}) {
        std::vector<std::string> args = settings;
        if (json) args.push_back("--json");
        const ProgramRun whole = Program(args);
        args.push_back("--no-nodes");
        const ProgramRun brief = Program(args);
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        ASSERT_EQ(brief.exitCode, 0) << brief.err;
        const std::string listing = json ? ",\n  \"VALUE\": [" : "\n\nnode  location\n";
        const std::size_t at = whole.out.find(listing);
        ASSERT_NE(at, std::string::npos) << whole.out;
        EXPECT_EQ(brief.out, whole.out.substr(0, at) + (json ? "\n}\n" : "\n")) << brief.out;
    }
}

}  // namespace
