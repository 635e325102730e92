// A test's folder removed with all it holds, whatever the test left there:
// folders of modes that refuse their owner (0555), a file bound onto a name,
// and what another user made in a folder the test opened to that user. Each
// folder is taken back first: as root it is made root's and of mode 0700
// through its open descriptor, so that nobody else can make, rename or swap
// anything in it while it is emptied; it is then emptied by descriptor,
// never following a link. Nothing outside the folder is touched.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qztest {

#ifndef _WIN32
namespace tree_removal {

// The folder open at `fd` taken back: root's (when the tests run as root)
// and of mode 0700. A folder of another user's, which a user other than
// root cannot take back, keeps its owner.
inline void TakeBack(int fd) {
    if (geteuid() == 0) (void)fchown(fd, 0, 0);
    (void)fchmod(fd, 0700);
}

// Unmounts what is mounted on `name` in the folder open at `fd`: a file or
// folder bound onto it by a test that ended before it undid that.
inline bool Unmount(int fd, const char* name) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd) + "/" + name;
    return geteuid() == 0 && umount2(path.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW) == 0;
}

inline void EmptyAt(int fd);

// Removes the entry `name` of the folder open at `fd`: a folder taken back
// and emptied first.
inline void RemoveAt(int fd, const char* name) {
    struct stat st {};
    if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    const bool folder = S_ISDIR(st.st_mode);
    if (folder) {
        // A folder bound onto the name is let go first: what it holds is
        // another folder's, outside this one.
        Unmount(fd, name);
        const int sub = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) {
            TakeBack(sub);
            EmptyAt(sub);
            close(sub);
        }
    }
    const int how = folder ? AT_REMOVEDIR : 0;
    if (unlinkat(fd, name, how) != 0 && errno == EBUSY && Unmount(fd, name)) (void)unlinkat(fd, name, how);
}

// Removes what the folder open at `fd` holds; a few rounds, for entries
// that a process of the test's made while it was being emptied.
inline void EmptyAt(int fd) {
    for (int round = 0; round < 4; ++round) {
        const int listed = dup(fd);
        DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
        if (!dir) {
            if (listed >= 0) close(listed);
            return;
        }
        bool any = false;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            any = true;
            RemoveAt(fd, name.c_str());
        }
        closedir(dir);
        if (!any) return;
    }
}

// The folder at `path` open, not through a link, or -1. A name that ends
// in "/" would have the link at it followed: the separators at its end are
// left out ("/" itself kept).
inline int OpenFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace tree_removal
#endif

// Removes what `folder` holds and keeps the folder, taken back (see above):
// made anew under the same name, it would be one whose name others have
// seen.
inline void Empty(const std::string& folder) {
#ifdef _WIN32
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
#else
    const int fd = tree_removal::OpenFolder(folder);
    if (fd < 0) return;
    tree_removal::TakeBack(fd);
    tree_removal::EmptyAt(fd);
    close(fd);
#endif
}

// Removes `folder` and what it holds; a link at its name is removed, not
// followed. Never throws.
inline void RemoveTree(const std::string& folder) noexcept {
#ifdef _WIN32
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
#else
    Empty(folder);
    if (rmdir(folder.c_str()) != 0 && errno == ENOTDIR) unlink(folder.c_str());
#endif
}

}  // namespace qztest
