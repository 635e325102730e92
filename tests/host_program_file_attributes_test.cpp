// The attributes that a file system keeps even from root (append-only and
// immutable, as chattr sets them) are read before any work, on the file and
// on its folder: an append-only or immutable file is refused; an ordinary
// file in an append-only folder, which no new file may take the place of,
// is written in place; and a file made in such a folder, which could then
// be neither renamed nor removed, is made with no name and takes its own
// only from a run that went through. Nothing is ever left beside the file.
// Run as root, who may set the attributes, in a mount namespace of the
// test's own; skipped where that cannot be had, or where the file system
// has no such attributes.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/equation_file_fixture.h"
#include "tests/file_flags.h"
#include "tests/host_program_support.h"
#include "tests/own_mount_namespace.h"

namespace {

using qztest::Beside;
using qztest::Contents;
using qztest::Program;
using qztest::ProgramRun;

constexpr int kNone = qztest::kNoFlags, kAppend = qztest::kAppendOnly, kImmutable = qztest::kImmutable;
constexpr int kMissing = -1;  // no file at the path
constexpr char kEarlier[] = "earlier\n";

struct Case {
    const char* what;
    int folder;        // the folder's attributes
    int file;          // the file's, or kMissing
    const char* says;  // the refusal's reason; null: written in place
};

int SetAttributes(const std::string& path, int flags) { return qztest::SetFileFlags(path, flags); }

class FileAttributes : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "setting the append-only attribute takes root";
    }

    // The cases run on a file system of the test's own (tmpfs), mounted on
    // its folder in a mount namespace of its own: what has the attributes
    // goes with it however the test ends (see own_mount_namespace.h).
    void Expect(const std::vector<Case>& cases) {
        const std::string unavailable = qztest::InOwnMountNamespace([&] {
            if (mount("qztest", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0700") != 0)
                GTEST_SKIP() << "cannot mount a file system of the test's own: " << std::strerror(errno);
            if (const int error = SetAttributes(m_folder, kAppend))
                GTEST_SKIP() << "the file system here has no append-only attribute: " << std::strerror(error);
            ExpectOnTheirFileSystem(cases);
            // Taken away, as a second line of defence.
            SetAttributes(m_folder, kNone);
            SetAttributes(m_file, kNone);
        });
        if (!unavailable.empty()) GTEST_SKIP() << unavailable;
    }

    void ExpectOnTheirFileSystem(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SetAttributes(m_folder, kNone);
            SetAttributes(m_file, kNone);
            std::filesystem::remove(m_file);
            if (c.file != kMissing) {
                qztest::Put(m_file, kEarlier);
                ASSERT_EQ(SetAttributes(m_file, c.file), 0);
            }
            ASSERT_EQ(SetAttributes(m_folder, c.folder), 0);
            struct stat before {};
            stat(m_file.c_str(), &before);
            const ProgramRun refused = Program({"--quiet", "dist1d", "--order", "1", "--used-order", "2",
                                                "--equations", m_file});
            EXPECT_EQ(refused.exitCode, 2) << refused.err;
            EXPECT_TRUE(c.file == kMissing ? !std::filesystem::exists(m_file) : Contents(m_file) == kEarlier);
            const ProgramRun through = Program({"--quiet", "dist1d", "--equations", m_file});
            struct stat after {};
            stat(m_file.c_str(), &after);
            if (c.says) {
                EXPECT_EQ(through.exitCode, 2) << through.err;
                EXPECT_EQ(through.err.rfind("qzhostprog dist1d: cannot write the equation file " + m_file + ": " +
                                                c.says,
                                            0),
                          0u)
                    << through.err;
                EXPECT_EQ(through.out, "");  // before any work
                EXPECT_EQ(std::filesystem::exists(m_file), c.file != kMissing);
                if (c.file != kMissing) {
                    EXPECT_EQ(Contents(m_file), kEarlier);
                }
            } else {
                EXPECT_EQ(through.exitCode, 0) << through.err;
                EXPECT_EQ(Contents(m_file).rfind("{\"kind\":\"system\",", 0), 0u);
                if (c.file != kMissing) {
                    EXPECT_EQ(after.st_ino, before.st_ino);  // the file itself, written in place
                }
            }
            EXPECT_EQ(Beside(m_file), std::vector<std::string>{});
        }
    }

    const qztest::OwnFolder m_own;
    const std::string m_folder = m_own.Base();
    const std::string m_file = m_folder + "equations.jsonl";
};

TEST_F(FileAttributes, AreReadBeforeAnyWork) {
    Expect({
        {"an ordinary file in an append-only folder", kAppend, kNone, nullptr},
        {"an append-only file", kNone, kAppend, "it is append-only"},
        {"an immutable file", kNone, kImmutable, "it is immutable"},
        {"an append-only file in an append-only folder", kAppend, kAppend, "it is append-only"},
        {"no file yet, in an append-only folder", kAppend, kMissing, nullptr},
    });
}

}  // namespace
#endif
