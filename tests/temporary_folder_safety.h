// Whether the temporary folder (TMPDIR) is fit for the tests' folders. A
// test makes its folder there and then writes in it by name; if another user
// may rename or remove what stands on the way (a folder of that user's, or
// one that anyone may write into without the sticky bit), that user can put
// a folder or a link of their own under the test's name, and what the test
// writes goes where that user chose. So every folder on the way must be
// root's or this user's, and one that others may write into must have the
// sticky bit, as /tmp has. A link on the way counts as the folder it names
// and must itself be root's or this user's. Folders not made yet are not
// looked at: the tests make them, as this user's.
#pragma once
#ifndef _WIN32

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace qztest {

namespace temporary_folder_safety {

// Why `st`, the entry at `at`, makes the way unsafe, or "".
inline std::string Unsafe(const std::string& at, const struct stat& st) {
    std::ostringstream why;
    if (st.st_uid != 0 && st.st_uid != geteuid()) {
        why << at << " is user " << st.st_uid << "'s, neither root's nor this user's (" << geteuid() << ")";
    } else if (S_ISDIR(st.st_mode) && (st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)) {
        why << at << " may be written into by others (mode 0" << std::oct << (st.st_mode & 07777)
            << ") and has no sticky bit";
    }
    return why.str();
}

// Why the way to `path`, as given, is unsafe, or "": each part that exists,
// from the root down. Sets `linked` where a part of it is a link.
inline std::string UnsafeWay(const std::filesystem::path& path, bool& linked) {
    std::filesystem::path at;
    for (const auto& part : path) {
        at /= part;
        struct stat st {};
        if (part.empty() || lstat(at.c_str(), &st) != 0) continue;
        if (std::string why = Unsafe(at.string(), st); !why.empty()) return why;
        linked = linked || S_ISLNK(st.st_mode);
    }
    return "";
}

}  // namespace temporary_folder_safety

// Why the tests may not make their folders in `temporary` (the temporary
// folder, TMPDIR), or "": the first folder on its way, or on the way to
// where its links lead, that another user may change.
inline std::string UnsafeTemporaryFolder(const std::string& temporary) {
    namespace fs = std::filesystem;
    std::error_code failed;
    const fs::path absolute = fs::absolute(temporary, failed);
    if (failed) return "cannot tell where " + temporary + " is: " + failed.message();
    bool linked = false;
    std::string why = temporary_folder_safety::UnsafeWay(absolute, linked);
    if (why.empty() && linked) {
        // Where the links lead, as far as it exists.
        fs::path existing = absolute;
        while (!existing.empty() && !fs::exists(existing, failed) && existing != existing.parent_path())
            existing = existing.parent_path();
        bool ignored = false;
        const fs::path resolved = fs::canonical(existing, failed);
        why = failed ? existing.string() + ": " + failed.message()
                     : temporary_folder_safety::UnsafeWay(resolved, ignored);
    }
    if (why.empty()) return why;
    const char* test = std::getenv("TEST_TMPDIR");
    const std::string variable = test && *test ? "TEST_TMPDIR" : "TMPDIR";
    return "the temporary folder " + temporary + " (" + variable + ") is unsafe: " + why +
           "; give the tests a temporary folder that only root and this user may change";
}

}  // namespace qztest

#endif
