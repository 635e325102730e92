// A signal that comes once the equation file has taken its place (renamed
// over the earlier file or into a name where none stood, or linked to its
// name in an append-only folder) does not end the run: the run has gone
// through, and ends with exit code 0 and the dump in the file. So a run that
// ends by a signal is always one that left the file as it was.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/equation_file_fixture.h"
#include "tests/file_flags.h"
#include "tests/host_program_support.h"

namespace {

using qztest::Beside;
using qztest::Contents;
using qztest::Program;
using qztest::ProgramRun;

class SignalInPlace : public ::testing::Test {
protected:
    void TearDown() override {
        qztest::SetFileFlags(m_folder, qztest::kNoFlags);  // so that it can be removed
        std::filesystem::remove_all(m_folder);
    }
    const std::string m_folder = qztest::OwnFolder();
    const std::string m_file = m_folder + "equations.jsonl";
};

TEST_F(SignalInPlace, DoesNotEndARunThatWentThrough) {
    std::vector<std::string> args = {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--equations", "-"};
    const ProgramRun dump = Program(args);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    args.back() = m_file;

    // An append-only folder takes root, and a file system that has the
    // attribute.
    const bool appendOnly = geteuid() == 0 && qztest::SetFileFlags(m_folder, qztest::kAppendOnly) == 0;
    qztest::SetFileFlags(m_folder, qztest::kNoFlags);
    enum class Before { File, Nothing, NothingInAnAppendOnlyFolder };
    const struct {
        const char* what;
        Before before;
    } places[] = {{"a file replaced", Before::File},
                  {"no file before", Before::Nothing},
                  {"no file before, in an append-only folder", Before::NothingInAnAppendOnlyFolder}};
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal that the tests' own runner ignores is ignored by the
        // program as well, and would prove nothing.
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if (now.sa_handler == SIG_IGN) continue;
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", " + place.what);
            if (place.before == Before::NothingInAnAppendOnlyFolder && !appendOnly) continue;
            qztest::SetFileFlags(m_folder, qztest::kNoFlags);
            std::filesystem::remove(m_file);
            if (place.before == Before::File) qztest::Put(m_file, "earlier\n");
            if (place.before == Before::NothingInAnAppendOnlyFolder) {
                ASSERT_EQ(qztest::SetFileFlags(m_folder, qztest::kAppendOnly), 0);
            }
            const ProgramRun r = qztest::ProgramInShell(
                "QZ_SIGNAL_IN_PLACE=" + std::to_string(signal) +
                    " LD_PRELOAD=\"${0%/*}/libqzsignalinplace.so\""
                    " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" \"$0\" \"$@\";"
                    " echo \"exit $?\" >&2",
                args);
            EXPECT_EQ(r.err, "exit 0\n");
            EXPECT_EQ(Contents(m_file), dump.out);
            EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
        }
    }
}

}  // namespace
#endif
