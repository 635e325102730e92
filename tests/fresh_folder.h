// A folder of the test's own in the temporary folder, made new under a name
// no one can foresee. The temporary folder is shared with every user and
// with other test runs on the machine: a fixed name there may already stand
// for a link, a folder or a file that another put there first, and what the
// test writes would go through it. A folder made by the test itself, that
// did not exist before, holds only what the test puts in it. The temporary
// folder (TMPDIR) is resolved once, and the folder made under the path it
// resolves to, which holds no link; a temporary folder that does not exist
// yet is made, as the user's own; one that another user may change on its
// way is refused before anything is made (see temporary_folder_safety.h).
// The folder goes with what it holds however the test ends (see
// tree_removal.h).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <chrono>
#include <cstdint>
#include <random>
#else
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/temporary_folder_safety.h"
#endif
#include "tests/tree_removal.h"

namespace qztest {

#ifndef _WIN32
// Makes the folders of the temporary folder `temporary`, resolved as
// `resolved`, that did not exist when it was resolved, each of mode 0700:
// a temporary folder named before it was made. Each part is opened from the
// root down, never through a link, and made in its parent's descriptor
// where it is missing. One that another process made meanwhile (another
// test of the same run) is taken only as a folder of this user's; what
// stands on the way is checked again as it was when resolved. Throws, with
// the reason, where a part is unsafe or cannot be made.
inline void MakeMissingFolders(const std::string& temporary, const ResolvedTemporaryFolder& resolved) {
    int parent = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) throw std::runtime_error(std::string("cannot open /: ") + std::strerror(errno));
    for (std::size_t i = 0; i < resolved.parts.size(); ++i) {
        const std::string at = temporary_folder_safety::Joined(resolved.parts, i + 1);
        const char* name = resolved.parts[i].c_str();
        const bool missing = i >= resolved.standing;
        if (missing && mkdirat(parent, name, 0700) != 0 && errno != EEXIST) {
            const int failed = errno;
            close(parent);
            throw std::runtime_error("cannot make the temporary folder " + at + ": " + std::strerror(failed));
        }
        const int folder = openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        const bool seen = folder >= 0 ? fstat(folder, &st) == 0 : fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        const int failed = errno;
        close(parent);
        parent = folder;
        std::string why = seen ? temporary_folder_safety::Unsafe(at, st) : "";
        if (why.empty() && seen && S_ISLNK(st.st_mode)) why = at + " is a link now, where a folder was to be";
        if (why.empty() && seen && missing && st.st_uid != geteuid())
            why = at + " is user " + std::to_string(st.st_uid) + "'s, made before this user (" +
                  std::to_string(geteuid()) + ") could make it";
        if (why.empty() && folder >= 0 && seen) continue;
        if (folder >= 0) close(folder);
        if (!why.empty()) throw std::runtime_error(TemporaryFolderRefusal(temporary, why));
        throw std::runtime_error("cannot make the temporary folder " + at + ": " + std::strerror(failed));
    }
    close(parent);
}
#endif

// A new folder in the temporary folder, its name `prefix` and a random part,
// made by this call: never one that stood there before. Its path, without a
// separator at the end (and, outside Windows, without links). Throws when
// none can be made, or when the temporary folder is unsafe.
inline std::string NewFolder(const std::string& prefix) {
#ifdef _WIN32
    // Each try takes a name of 16 random hexadecimal digits; making the
    // folder fails when anything stands under that name already.
    std::random_device device;
    std::mt19937_64 random(device() ^
                           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::error_code failed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (std::uint64_t bits = random(), k = 0; k < 16; ++k, bits >>= 4) name += "0123456789abcdef"[bits & 15];
        const std::string path = ::testing::TempDir() + name;
        if (std::filesystem::create_directory(path, failed)) return path;
    }
    throw std::runtime_error("cannot make a folder in " + ::testing::TempDir() + ": " + failed.message());
#else
    // Resolved once: the folder is made and used under the path resolved,
    // which holds no link.
    const std::string temporary = ::testing::TempDir();
    ResolvedTemporaryFolder resolved;
    if (const std::string why = UnsafeTemporaryFolder(temporary, resolved); !why.empty())
        throw std::runtime_error(why);
    MakeMissingFolders(temporary, resolved);
    const std::string in = resolved.Path();
    std::string pattern = (in == "/" ? in : in + "/") + prefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder in " + temporary + ": " + std::strerror(errno));
    return pattern;
#endif
}

// A new folder (see NewFolder), removed with what it holds when done,
// whatever the test left in it (see RemoveTree).
class FreshFolder {
public:
    explicit FreshFolder(const std::string& prefix = "qz-") : m_path(NewFolder(prefix)) {}
    ~FreshFolder() { RemoveTree(m_path); }
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of `name` in the folder.
    std::string In(const std::string& name) const { return (std::filesystem::path(m_path) / name).string(); }

private:
    const std::string m_path;
};

}  // namespace qztest
