// The name of the file written beside the equation file's path comes from
// the system's random source. A sandbox or a service manager may filter the
// system call out (getrandom answers EPERM, ENOSYS or EAGAIN); the name then
// comes from /dev/urandom, and where that cannot be had either the run is
// refused before any work, naming the random source. A refused random
// source never sends the run to write an existing file in place: a hard
// link to the file keeps the earlier content, and nothing is left beside it.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <filesystem>
#include <string>
#include <vector>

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
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    const std::string m_folder = qztest::OwnFolder();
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
                    {"EAGAIN", "Resource temporarily unavailable"}};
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
                        " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" exec \"$0\" \"$@\"",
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

}  // namespace
#endif
