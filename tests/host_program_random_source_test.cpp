// The name of the file written beside the equation file's path comes from
// the system's random source. A sandbox or a service manager may filter the
// system call out (getrandom answers EPERM, ENOSYS or EAGAIN); the name then
// comes from /dev/urandom, and where that cannot be had either the run is
// refused before any work, naming the random source. A source that answers
// with nothing (no bytes, interrupted) counts as refused, and so does
// anything at /dev/urandom but the system's random device: no source holds
// the run, or gives a name that anyone can foresee. A refused random
// source never sends the run to write an existing file in place: a hard
// link to the file keeps the earlier content, and nothing is left beside it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"

namespace {

using qztest::Beside;
using qztest::Contents;
using qztest::Program;
using qztest::ProgramRun;

constexpr char kEarlier[] = "earlier\n";

class RefusedRandomSource : public ::testing::Test {
protected:
    const qztest::OwnFolder m_own;
    const std::string m_folder = m_own.Base();
    const std::string m_file = m_folder + "equations.jsonl";
    const std::string m_link = m_folder + "link";  // a hard link to the file
};

TEST_F(RefusedRandomSource, NeverDecidesHowTheFileIsWritten) {
    const std::vector<std::string> args = {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--equations"};
    std::vector<std::string> toStandardOutput = args;
    toStandardOutput.push_back("-");
    const ProgramRun dump = Program(toStandardOutput);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;

    const struct {
        const char* name;
        const char* reason;
    } refusals[] = {{"EPERM", "Operation not permitted"},
                    {"ENOSYS", "Function not implemented"},
                    {"EAGAIN", "Resource temporarily unavailable"},
                    // A filter may answer every call with nothing: a few such
                    // answers count as a refusal, and the run goes on.
                    {"EINTR", "Interrupted system call"},
                    {"NOTHING", "it gave no bytes"}};
    for (const auto& refusal : refusals)
        for (const bool fileBefore : {true, false})
            for (const bool deviceToo : {false, true}) {
                SCOPED_TRACE(std::string("getrandom: ") + refusal.name + (fileBefore ? ", a file with a hard link" : ", no file yet") +
                             (deviceToo ? ", /dev/urandom refused too" : ""));
                std::filesystem::remove(m_file);
                std::filesystem::remove(m_link);
                if (fileBefore) {
                    qztest::Put(m_file, kEarlier);
                    ASSERT_EQ(link(m_file.c_str(), m_link.c_str()), 0);
                }
                std::vector<std::string> run = args;
                run.push_back(m_file);
                const ProgramRun r = qztest::ProgramInShell(
                    std::string("QZ_REFUSE_GETRANDOM=") + refusal.name + (deviceToo ? " QZ_REFUSE_URANDOM=1" : "") +
                        " LD_PRELOAD=\"${0%/*}/libqzrefusedrandom.so\""
                        " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" " +
                        qztest::kWithin20Seconds,
                    run);
                if (deviceToo) {
                    EXPECT_EQ(r.exitCode, 2);
                    EXPECT_EQ(r.err, "qzhostprog dist1d: cannot write the equation file " + m_file +
                                         ": no name can be drawn for the new file beside it: the system's random "
                                         "source gave nothing (getrandom: " + refusal.reason +
                                         "; /dev/urandom: No such file or directory)\n");
                    EXPECT_EQ(r.out, "");  // before any work
                    EXPECT_EQ(std::filesystem::exists(m_file), fileBefore);
                    if (fileBefore) {
                        EXPECT_EQ(Contents(m_file), kEarlier);
                    }
                } else {
                    EXPECT_EQ(r.exitCode, 0) << r.err;
                    EXPECT_EQ(Contents(m_file), dump.out);
                }
                if (fileBefore) {
                    EXPECT_EQ(Contents(m_link), kEarlier);  // replaced beside, never written in place
                }
                EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
            }
}

// What stands at /dev/urandom, in a mount namespace of the run's own, where
// getrandom is refused: the system's random device is taken, and nothing
// else: a FIFO would hold the run, /dev/zero gives names anyone can
// foresee, a regular file bytes that others can read.
TEST_F(RefusedRandomSource, TakesOnlyTheSystemsRandomDevice) {
    if (geteuid() != 0 || std::system("unshare -m true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace of the test's own can be made here";
    const std::vector<std::string> args = {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--equations"};
    std::vector<std::string> toStandardOutput = args;
    toStandardOutput.push_back("-");
    const ProgramRun dump = Program(toStandardOutput);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;

    const std::string fifo = m_folder + "fifo", regular = m_folder + "bytes";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    qztest::Put(regular, "0123456789abcdef0123456789abcdef");
    const struct {
        const char* what;
        std::string source;  // bound onto /dev/urandom
        bool taken;
    } sources[] = {
        {"the random device /dev/random", "/dev/random", true},
        {"a FIFO", fifo, false},
        {"/dev/zero", "/dev/zero", false},
        {"a regular file", regular, false},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.what);
        qztest::Put(m_file, kEarlier);
        std::filesystem::remove(m_link);
        ASSERT_EQ(link(m_file.c_str(), m_link.c_str()), 0);
        std::vector<std::string> run = {source.source};
        run.insert(run.end(), args.begin(), args.end());
        run.push_back(m_file);
        const ProgramRun r = qztest::ProgramInShell(
            "exec unshare -m sh -c 'mount --bind \"$1\" /dev/urandom || exit 99; shift;"
            " QZ_REFUSE_GETRANDOM=EPERM LD_PRELOAD=\"${0%/*}/libqzrefusedrandom.so\""
            " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" " +
                std::string(qztest::kWithin20Seconds) + "' \"$0\" \"$@\"",
            run);
        if (source.taken) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(Contents(m_file), dump.out);
        } else {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_EQ(r.err, "qzhostprog dist1d: cannot write the equation file " + m_file +
                                 ": no name can be drawn for the new file beside it: the system's random source "
                                 "gave nothing (getrandom: Operation not permitted; /dev/urandom: it is not the "
                                 "system's random device)\n");
            EXPECT_EQ(Contents(m_file), kEarlier);
        }
        EXPECT_EQ(Contents(m_link), kEarlier);
        EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
    }
}

}  // namespace
#endif
