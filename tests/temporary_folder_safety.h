// Whether the temporary folder (TMPDIR) is fit for the tests' folders. A
// test makes its folder there and then writes in it by name; if another user
// may rename or remove what stands on the way (a folder of that user's, or
// one that anyone may write into without the sticky bit), that user can put
// a folder or a link of their own under the test's name, and what the test
// writes goes where that user chose. So every folder on the way must be
// root's or this user's, and one that others may write into must have the
// sticky bit, as /tmp has. The temporary folder is resolved once, by hand,
// part by part: each link crossed, also one in where another link leads,
// must itself be root's or this user's, and the way it leads to is checked
// as any other. The tests then make and use their folders under the path
// resolved, which holds no link, so that no link is followed after the
// check. Folders not made yet are made by the tests, as this user's.
#pragma once
#ifndef _WIN32

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace qztest {

namespace temporary_folder_safety {

// The links followed on the way at most, as the kernel allows.
constexpr int kMostLinks = 40;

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

// The parts of `path` between its separators, empty ones left out.
inline std::deque<std::string> Parts(const std::string& path) {
    std::deque<std::string> parts;
    std::istringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The path of `parts` from the root.
inline std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += "/" + parts[i];
    return path.empty() ? "/" : path;
}

}  // namespace temporary_folder_safety

// The temporary folder resolved: the parts of its path from the root down,
// none a link, and how many of them, from the first, stood when it was
// walked (the rest are to be made).
struct ResolvedTemporaryFolder {
    std::vector<std::string> parts;
    std::size_t standing = 0;

    std::string Path() const { return temporary_folder_safety::Joined(parts, parts.size()); }
};

// Why the tests may not make their folders in `temporary` (the temporary
// folder, TMPDIR), or "": the first entry on its way, followed by hand, that
// another user may change, or a link that is not root's or this user's; or
// a line break in its name, in where a link on the way leads, or, for a
// relative one, in the working folder's name.
// Sets `resolved` to where it leads. Below a part that does not exist yet,
// the rest is taken as written (`..` goes back up a part), as the folders
// made there will be.
inline std::string UnsafeWay(const std::string& temporary, ResolvedTemporaryFolder& resolved) {
    namespace safety = temporary_folder_safety;
    // Refused as the checks' shell function refuses it, which would lose a
    // line break that ends a name.
    if (temporary.find('\n') != std::string::npos) return "its name holds a line break";
    std::string start = temporary;
    if (start.empty() || start[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return "cannot tell where " + temporary + " is: " + std::strerror(errno);
        // As the checks' shell function refuses it, which cannot read such a
        // working folder whole.
        if (std::strchr(cwd, '\n')) return "it is read from the working folder, whose name holds a line break";
        start = std::string(cwd) + "/" + start;
    }
    resolved = {};
    struct stat st {};
    if (lstat("/", &st) != 0) return std::string("cannot look at /: ") + std::strerror(errno);
    if (std::string why = safety::Unsafe("/", st); !why.empty()) return why;
    auto& parts = resolved.parts;
    std::deque<std::string> rest = safety::Parts(start);
    int links = 0;
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == ".") continue;
        if (part == "..") {
            // What stands on the way is no link: its parent is the part before.
            if (!parts.empty()) parts.pop_back();
            if (resolved.standing > parts.size()) resolved.standing = parts.size();
            continue;
        }
        parts.push_back(part);
        const std::string at = resolved.Path();
        if (resolved.standing + 1 != parts.size() || lstat(at.c_str(), &st) != 0) continue;
        if (std::string why = safety::Unsafe(at, st); !why.empty()) return why;
        if (!S_ISLNK(st.st_mode)) {
            resolved.standing = parts.size();
            continue;
        }
        if (++links > safety::kMostLinks)
            return "more than " + std::to_string(safety::kMostLinks) + " links on the way to " + temporary;
        std::error_code failed;
        const std::string target = std::filesystem::read_symlink(at, failed).string();
        if (failed) return "cannot read the link " + at + ": " + failed.message();
        if (target.find('\n') != std::string::npos)
            return "the link " + at + " leads to a name that holds a line break";
        parts.pop_back();
        if (!target.empty() && target[0] == '/') parts.clear();
        if (resolved.standing > parts.size()) resolved.standing = parts.size();
        const std::deque<std::string> leads = safety::Parts(target);
        rest.insert(rest.begin(), leads.begin(), leads.end());
    }
    return "";
}

// The variable that gives the temporary folder: TEST_TMPDIR where it is
// set, which comes first, else TMPDIR.
inline std::string TemporaryFolderVariable() {
    const char* test = std::getenv("TEST_TMPDIR");
    return test && *test ? "TEST_TMPDIR" : "TMPDIR";
}

// The refusal of the temporary folder `temporary` for the reason `why`,
// naming the variable that gave it.
inline std::string TemporaryFolderRefusal(const std::string& temporary, const std::string& why) {
    return "the temporary folder " + temporary + " (" + TemporaryFolderVariable() + ") is unsafe: " + why +
           "; give the tests a temporary folder that only root and this user may change";
}

// Why the tests may not make their folders in `temporary`, or "" (see
// UnsafeWay), the reason named as the tests name it.
inline std::string UnsafeTemporaryFolder(const std::string& temporary, ResolvedTemporaryFolder& resolved) {
    const std::string why = UnsafeWay(temporary, resolved);
    return why.empty() ? why : TemporaryFolderRefusal(temporary, why);
}

}  // namespace qztest

#endif
