// A replaced equation file keeps who may read and write it: the new file
// takes the group and the access ACL of the file it replaces (none where
// that file has none, whatever the folder's default ACL gives it) before
// anything is written into it. Where the user may not give it that group (a
// group the user is not in), the group gets nothing and the others no more
// than that group had. So no one may do more with the new file, while it is
// written or after, than with the file it replaces: a table of the file's
// group (the user's primary group, another group of the user's, a group the
// user is not in) by its bits, run by another user and by root, in a plain
// folder, in a folder whose default ACL names a third user, and for a file
// with an ACL of its own. A preloaded library notes the new file as it
// stands when the program takes a stream on it, before the dump.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/access_control_list.h"
#include "tests/equation_file_fixture.h"
#include "tests/host_program_support.h"
#include "tests/new_file.h"
#include "tests/program_as_another_user.h"

namespace {

namespace fs = std::filesystem;
using qztest::Acl;
using qztest::FileAccess;

// Ids no user or group on the machine needs to have: files take them all
// the same.
constexpr gid_t kOtherGroup = 64031, kNotIn = 64032;
constexpr uid_t kThird = 64033, kAnyone = 64034;

// Who runs the program: both are in kOtherGroup besides their own group.
const struct {
    const char* who;
    qztest::RunAs as;
} kRunners[] = {{"another user", {65534, 65534, {kOtherGroup}}}, {"root", {0, 0, {kOtherGroup}}}};

// Everyone the file's access could tell apart, but its owner: a user in
// no group of the file's, in any one of them, or in one and kNotIn, and
// the third user of the ACLs.
const struct {
    uid_t user;
    std::vector<gid_t> groups;
} kReaders[] = {
    {kAnyone, {}},
    {kAnyone, {0}},
    {kAnyone, {65534}},
    {kAnyone, {kOtherGroup}},
    {kAnyone, {kNotIn}},
    {kAnyone, {0, kNotIn}},
    {kAnyone, {65534, kNotIn}},
    {kAnyone, {kOtherGroup, kNotIn}},
    {kThird, {}},
};

enum class Place { PlainFolder, FolderWithDefaultAcl, FileWithAcl };

class HostProgramReplacedFileAccess : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_program.Unusable().empty()) GTEST_SKIP() << m_program.Unusable();
        qztest::OpenToTheRunner(m_base);  // the runner goes through it, and writes the log
    }

    // Every runner by group by bits, with the file in `place`.
    void Expect(Place place) {
        const std::string folder = m_base + "place", file = folder + "/eq.jsonl", log = m_base + "streams.log";
        for (const auto& [who, as] : kRunners) {
            for (const gid_t group : {as.group, kOtherGroup, kNotIn}) {
                for (const unsigned bits : {0640u, 0660u, 0604u}) {
                    std::ostringstream trace;
                    trace << who << ", the file's group " << group << ", bits " << std::oct << bits;
                    SCOPED_TRACE(trace.str());
                    // The folder taken back from the runner of the last
                    // round and made anew, the file in it made while only
                    // root may write there; then the folder is the runner's.
                    qztest::RemoveTree(folder);
                    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << std::strerror(errno);
                    ASSERT_EQ(qztest::PutNew(file, "earlier\n", bits, as.user, group), "");
                    const int error = PlaceAcls(place, folder, file, bits);
                    if (error == EOPNOTSUPP) GTEST_SKIP() << "the file system under " << m_base << " has no ACLs";
                    ASSERT_EQ(error, 0) << std::strerror(error);
                    const FileAccess before = qztest::AccessOf(file);
                    ASSERT_EQ(chown(folder.c_str(), as.user, as.group), 0);
                    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
                    qztest::RemoveTree(log);
                    ASSERT_EQ(qztest::PutNew(log, "", 0666), "");

                    const qztest::ProgramRun run = m_program.Run(
                        {"--quiet", "dist1d", "--equations", file},
                        "QZ_NEW_FILE_STREAMS='" + log + "' LD_PRELOAD=libqznewfilemodes.so"
                            " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                            "exec \"$0\" \"$@\"",
                        as);
                    ASSERT_EQ(run.exitCode, 0) << run.err;
                    EXPECT_EQ(qztest::Contents(file).rfind("{\"kind\":\"system\",", 0), 0u);
                    const FileAccess partial = PartialOf(log, as.user);
                    const FileAccess after = qztest::AccessOf(file);
                    for (const auto& [user, groups] : kReaders) {
                        const unsigned may = qztest::Rights(before, user, groups);
                        EXPECT_EQ(qztest::Rights(partial, user, groups) & ~may, 0u)
                            << "while written, user " << user << " of " << ::testing::PrintToString(groups);
                        EXPECT_EQ(qztest::Rights(after, user, groups) & ~may, 0u)
                            << "after, user " << user << " of " << ::testing::PrintToString(groups);
                    }
                    // It has all of its access before the dump begins.
                    EXPECT_EQ(partial.group, after.group);
                    EXPECT_EQ(partial.bits, after.bits) << std::oct << partial.bits;
                    EXPECT_TRUE(partial.acl == after.acl);
                    // Where the user may give the group, nothing is lost either.
                    if (as.user == 0 || group != kNotIn) {
                        EXPECT_EQ(after.group, before.group);
                        EXPECT_EQ(after.bits, before.bits) << std::oct << after.bits;
                        EXPECT_TRUE(after.acl == before.acl);
                    } else {
                        EXPECT_EQ(after.bits & 0770, before.bits & 0700) << std::oct << after.bits;
                    }
                }
            }
        }
    }

private:
    // Gives the folder or the file the ACL `place` tells of: 0, or the
    // errno (EOPNOTSUPP where the file system has no ACLs).
    static int PlaceAcls(Place place, const std::string& folder, const std::string& file, unsigned bits) {
        const unsigned group = (bits >> 3) & 07;
        if (place == Place::FolderWithDefaultAcl) {
            // Each new file of the folder, for the third user to read and write.
            return qztest::SetAcl(folder, qztest::kDefaultAcl,
                                  {{qztest::kAclUserObj, 07}, {qztest::kAclUser, 06, kThird},
                                   {qztest::kAclGroupObj, 05}, {qztest::kAclMask, 07}, {qztest::kAclOther, 0}});
        }
        if (place == Place::FileWithAcl) {
            // The third user reads the file, besides its group and the others.
            return qztest::SetAcl(file, qztest::kAccessAcl,
                                  {{qztest::kAclUserObj, 06}, {qztest::kAclUser, 04, kThird},
                                   {qztest::kAclGroupObj, group}, {qztest::kAclMask, group | 04},
                                   {qztest::kAclOther, bits & 07}});
        }
        return 0;
    }

    // The new file, as the preloaded library noted it when the program took
    // a stream on it: "NAME BITS GROUP ACL".
    static FileAccess PartialOf(const std::string& log, uid_t owner) {
        std::vector<std::string> noted;
        for (const std::string& line : qztest::Lines(qztest::Contents(log)))
            if (line.find(".partial-") != std::string::npos) noted.push_back(line);
        EXPECT_EQ(noted.size(), 1u) << qztest::Contents(log);
        // The name may hold spaces (the temporary folder's): the three
        // words after it are read from the end of the line.
        const std::string line = noted.empty() ? "- 7777 0 -" : noted[0];
        std::size_t at = line.size();
        for (int words = 0; words < 3 && at > 0; ++words) at = line.rfind(' ', at - 1);
        std::istringstream in(at == std::string::npos ? line : line.substr(at));
        std::string bits, acl;
        gid_t group = 0;
        in >> bits >> group >> acl;
        return {owner, group, static_cast<unsigned>(std::stoul(bits, nullptr, 8)) & 0777,
                acl == "-" ? Acl{} : qztest::AclOfHex(acl)};
    }

    const qztest::ProgramAsAnotherUser m_program;
    const qztest::OwnFolder m_own;
    const std::string m_base = m_own.Base();
};

TEST_F(HostProgramReplacedFileAccess, KeepsTheGroupOfTheFileItReplaces) { Expect(Place::PlainFolder); }

TEST_F(HostProgramReplacedFileAccess, TakesNothingFromTheFoldersDefaultAcl) { Expect(Place::FolderWithDefaultAcl); }

TEST_F(HostProgramReplacedFileAccess, KeepsTheAclOfTheFileItReplaces) { Expect(Place::FileWithAcl); }

}  // namespace
#endif
