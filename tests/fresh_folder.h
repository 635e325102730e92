// A folder of the test's own in the temporary folder, made new under a name
// no one can foresee. The temporary folder is shared with every user and
// with other test runs on the machine: a fixed name there may already stand
// for a link, a folder or a file that another put there first, and what the
// test writes would go through it. A folder made by the test itself, that
// did not exist before, holds only what the test puts in it. A temporary
// folder (TMPDIR) that does not exist yet is made, as the user's own; one
// that another user may change on its way is refused before anything is
// made (see temporary_folder_safety.h). The folder goes with what it holds
// however the test ends (see tree_removal.h).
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
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/temporary_folder_safety.h"
#endif
#include "tests/tree_removal.h"

namespace qztest {

#ifndef _WIN32
// Makes the folders of `path` that do not exist yet, each of mode 0700: a
// temporary folder named before it was made. One that another process made
// meanwhile (another test of the same run) is taken only as a folder of
// this user's, never as another's folder or a link. Throws when one cannot
// be made.
inline void MakeMissingFolders(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) return;
    std::string at;
    for (const auto& part : std::filesystem::path(path)) {
        at = (std::filesystem::path(at) / part).string();
        if (part.empty() || stat(at.c_str(), &st) == 0) continue;
        if (errno != ENOENT || (mkdir(at.c_str(), 0700) != 0 && errno != EEXIST))
            throw std::runtime_error("cannot make the temporary folder " + at + ": " + std::strerror(errno));
        if (lstat(at.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
            throw std::runtime_error("cannot make the temporary folder " + at + ": another made it first");
    }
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
    if (const std::string why = UnsafeTemporaryFolder(::testing::TempDir()); !why.empty())
        throw std::runtime_error(why);
    MakeMissingFolders(::testing::TempDir());
    std::string pattern = ::testing::TempDir() + prefix + "XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder in " + ::testing::TempDir() + ": " + std::strerror(errno));
    std::error_code failed;
    const std::filesystem::path path = std::filesystem::canonical(pattern, failed);
    return failed ? pattern : path.string();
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
