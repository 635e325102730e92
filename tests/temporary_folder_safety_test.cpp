// The tests make their folders only in a temporary folder that no other
// user may change on its way: one of another user's, one that anyone may
// write into without the sticky bit (or a folder not made yet below such a
// one), or a link of another user's on the way is refused before anything
// is made, with the folder, the variable and the reason. A folder shared
// as /tmp is (the sticky bit) and the user's own are taken.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/fresh_folder.h"
#include "tests/temporary_folder_set.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kMine = static_cast<uid_t>(-1);

TEST(TemporaryFolderSafety, AnUnsafeTemporaryFolderIsRefusedBeforeAnythingIsMade) {
    const struct {
        const char* what;
        mode_t mode;        // of the folder `t` in the test's own
        uid_t owner;        // of `t`; kMine: this user's
        const char* link;   // where set, TMPDIR goes through a link of this owner's (`l` to `t`)
        const char* below;  // TMPDIR's path below `t` (or `l`)
        const char* says;   // why it is refused; null where it is taken
    } rows[] = {
        {"another user's folder", 0755, 65534, nullptr, "", "t is user 65534's, neither root's nor this user's"},
        {"a folder below another user's", 0755, 65534, nullptr, "not/made", "t is user 65534's"},
        {"anyone may write, no sticky bit", 0777, kMine, nullptr, "", "t may be written into by others (mode 0777)"},
        {"a folder not made yet below one anyone may write", 0777, kMine, nullptr, "not/made",
         "t may be written into by others (mode 0777) and has no sticky bit"},
        {"the group may write, no sticky bit", 0770, kMine, nullptr, "", "t may be written into by others (mode 0770)"},
        {"another user's link to the user's own folder", 0700, kMine, "65534", "", "l is user 65534's"},
        {"the user's own link to a folder anyone may write", 0777, kMine, "mine", "",
         "t may be written into by others (mode 0777)"},
        {"shared with the sticky bit", 01777, kMine, nullptr, "", nullptr},
        {"shared with the sticky bit, a folder not made yet below", 01777, kMine, nullptr, "not/made", nullptr},
        {"the user's own, through the user's own link", 0700, kMine, "mine", "", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const bool another = row.owner != kMine || (row.link && std::string(row.link) != "mine");
        if (another && geteuid() != 0) continue;  // giving a folder or link to another user takes root
        const qztest::FreshFolder above;
        const std::string t = above.In("t"), l = above.In("l");
        ASSERT_EQ(mkdir(t.c_str(), 0700), 0) << std::strerror(errno);
        ASSERT_EQ(chmod(t.c_str(), row.mode), 0);
        if (row.owner != kMine) {
            ASSERT_EQ(chown(t.c_str(), row.owner, row.owner), 0);
        }
        std::string temporary = row.link ? l : t;
        if (row.link) {
            fs::create_symlink(t, l);
            if (another) {
                ASSERT_EQ(lchown(l.c_str(), 65534, 65534), 0);
            }
        }
        if (*row.below) temporary += std::string("/") + row.below;

        std::string refusal, made;
        {
            const qztest::TemporaryFolderSet set(temporary);
            try {
                made = qztest::NewFolder("qz-");
            } catch (const std::runtime_error& e) {
                refusal = e.what();
            }
        }
        if (!row.says) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(fs::path(made).parent_path(), fs::canonical(temporary));
            qztest::RemoveTree(made);
            continue;
        }
        EXPECT_EQ(made, "");
        EXPECT_NE(refusal.find("the temporary folder " + temporary + "/ (TMPDIR) is unsafe: "), std::string::npos)
            << refusal;
        EXPECT_NE(refusal.find(above.Path() + "/" + row.says), std::string::npos) << refusal;
        EXPECT_TRUE(fs::is_empty(t)) << "something was made in " << t;
    }
}

}  // namespace
#endif
