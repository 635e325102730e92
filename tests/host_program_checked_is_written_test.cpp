// What the program checked at the equation file's path is what it writes.
// In a shared folder another user may swap an entry of theirs for a link
// of theirs (an exchange of two names, in a loop) while the program looks
// at the path: a socket or a FIFO that passes the check, or nothing, then a
// link to the user's own file. A preloaded library makes the swap happen at
// the program's first open of that name, before or after it, so that no
// race is needed: the run is refused with exit code 2, and the file the
// link leads to is as it was.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/bound_socket.h"
#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"
#include "tests/new_file.h"
#include "tests/program_as_another_user.h"

namespace {

namespace fs = std::filesystem;
using qztest::Contents;
using qztest::ProgramRun;

constexpr uid_t kRoot = 0, kNobody = 65534, kThird = 1001;
constexpr char kPrecious[] = "the user's own data\n";

// What stands at the path when the program checks it; the runner's own, so
// that it passes the check.
enum class AtCheck { Socket, FifoWithReader, Nothing };

struct Case {
    const char* what;
    AtCheck standing;
    bool before;  // the swap comes before the program's first open of the name, else after it
};

// Why the run is refused: a swap before the first open is seen as the other
// user's link; one after it, when the name is opened to be written.
std::string Reason(const Case& c) {
    return c.before ? "another user's link in a shared folder" : "changed while it was being opened";
}

const std::vector<Case> kCases = {
    {"a socket, swapped before the first open", AtCheck::Socket, true},
    {"a socket, swapped after the first open", AtCheck::Socket, false},
    {"a FIFO with a reader, swapped before the first open", AtCheck::FifoWithReader, true},
    {"a FIFO with a reader, swapped after the first open", AtCheck::FifoWithReader, false},
    {"nothing, a link moved there before the first open", AtCheck::Nothing, true},
};

// The test's folder holds `shared` (1777, root's, as /tmp is), `elsewhere`
// (0777, no sticky bit), where the other user's link waits, and `home`, the
// runner's own folder (0700) with its file `data`.
class CheckedIsWritten : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "planting another user's link takes root";
    }

    // Each case in the folder emptied, `runner` running the program by `run`
    // (given the shell line that sets its environment).
    template <typename Run>
    void Expect(uid_t runner, const Run& run) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.what);
            // All is made while only root may enter the test's folder; then
            // its folders take their modes, and it is opened to the runner
            // where the runner is another user.
            qztest::Empty(m_base);
            const std::pair<const char*, mode_t> folders[] = {{"shared", 01777}, {"elsewhere", 0777}, {"home", 0700}};
            for (const auto& [name, mode] : folders) ASSERT_EQ(mkdir((m_base + name).c_str(), 0700), 0) << name;
            const std::string data = m_base + "home/data", path = m_base + "shared/x.jsonl",
                              link = m_base + "elsewhere/x.jsonl";
            ASSERT_EQ(qztest::PutNew(data, kPrecious, 0600, runner, runner), "");
            ASSERT_EQ(chown((m_base + "home").c_str(), runner, runner), 0);
            fs::create_symlink(data, link);
            ASSERT_EQ(lchown(link.c_str(), kThird, kThird), 0);
            const Occupant occupant(c.standing, path, runner);
            for (const auto& [name, mode] : folders) ASSERT_EQ(chmod((m_base + name).c_str(), mode), 0) << name;
            if (runner != kRoot) qztest::OpenToTheRunner(m_base);

            const ProgramRun r = run("QZ_EXCHANGE_PATH='" + path + "' QZ_EXCHANGE_WITH='" + link +
                                         "' QZ_EXCHANGE_AT=" + (c.before ? "before" : "after") +
                                         " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"",
                                     {"--quiet", "dist1d", "--method", "BFD1", "--spacing", "0.25", "--equations",
                                      path});
            EXPECT_EQ(r.exitCode, 2) << r.err;
            EXPECT_EQ(r.err.rfind("qzhostprog dist1d: cannot write the equation file " + path + ": ", 0), 0u)
                << r.err;
            EXPECT_NE(r.err.find(Reason(c)), std::string::npos) << r.err;
            EXPECT_EQ(Contents(data), kPrecious);
            // The swap was made: the other user's link stands at the path.
            EXPECT_TRUE(fs::is_symlink(path));
        }
    }

    const qztest::OwnFolder m_own;
    const std::string m_base = m_own.Base();

private:
    // The socket or the FIFO (with a reader, which holds it open for the
    // run) at the path, the runner's.
    class Occupant {
    public:
        Occupant(AtCheck kind, const std::string& path, uid_t owner) {
            if (kind == AtCheck::Socket) {
                std::string error;
                m_fd = qztest::BoundSocket(path, error);
                EXPECT_GE(m_fd, 0) << error;
            } else if (kind == AtCheck::FifoWithReader) {
                EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
                m_fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
                EXPECT_GE(m_fd, 0);
            }
            if (kind != AtCheck::Nothing) {
                EXPECT_EQ(lchown(path.c_str(), owner, owner), 0);
            }
        }
        ~Occupant() {
            if (m_fd >= 0) close(m_fd);
        }
        Occupant(const Occupant&) = delete;
        Occupant& operator=(const Occupant&) = delete;

    private:
        int m_fd = -1;
    };
};

TEST_F(CheckedIsWritten, ForRoot) {
    Expect(kRoot, [](const std::string& environment, const std::vector<std::string>& args) {
        return qztest::ProgramInShell(environment + " LD_PRELOAD=\"${0%/*}/libqzexchangeonopen.so\" exec \"$0\" \"$@\"",
                                      args);
    });
}

TEST_F(CheckedIsWritten, ForAnotherUser) {
    const qztest::ProgramAsAnotherUser other;
    if (!other.Unusable().empty()) GTEST_SKIP() << other.Unusable();
    Expect(kNobody, [&other](const std::string& environment, const std::vector<std::string>& args) {
        return other.Run(args, environment + " LD_PRELOAD=libqzexchangeonopen.so exec \"$0\" \"$@\"");
    });
}

}  // namespace
#endif
