// POSIX ACLs as the tests set and read them: through their extended
// attributes, as raw bytes (no tool or library needed), and who may do what
// with a file given its owner, group, bits and ACL, as Linux decides it.
#pragma once
#ifndef _WIN32

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace qztest {

enum AclTag : unsigned { kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08,
                         kAclMask = 0x10, kAclOther = 0x20 };

struct AclEntry {
    unsigned tag;
    unsigned bits;    // rwx as in a file's mode: 4, 2, 1
    unsigned id = 0;  // a user's or a group's, for kAclUser and kAclGroup

    bool operator==(const AclEntry& o) const { return tag == o.tag && bits == o.bits && id == o.id; }
};
using Acl = std::vector<AclEntry>;  // empty: none beyond the permission bits

constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";

// The attribute's bytes: a version word (2), then per entry a tag, the bits
// and an id, little-endian, in the order Linux wants (by tag, then id).
inline std::string AclBytes(Acl acl) {
    std::sort(acl.begin(), acl.end(),
              [](const AclEntry& a, const AclEntry& b) { return a.tag != b.tag ? a.tag < b.tag : a.id < b.id; });
    std::string bytes;
    const auto put = [&bytes](unsigned value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const AclEntry& e : acl) {
        put(e.tag, 2);
        put(e.bits, 2);
        put(e.tag == kAclUser || e.tag == kAclGroup ? e.id : 0xffffffffu, 4);
    }
    return bytes;
}

inline Acl AclOfBytes(const std::string& bytes) {
    const auto at = [&bytes](std::size_t i, int size) {
        unsigned value = 0;
        for (int k = 0; k < size; ++k) value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + k])) << (8 * k);
        return value;
    };
    Acl acl;
    for (std::size_t i = 4; i + 8 <= bytes.size(); i += 8) {
        const unsigned tag = at(i, 2);
        acl.push_back({tag, at(i + 2, 2) & 07, tag == kAclUser || tag == kAclGroup ? at(i + 4, 4) : 0});
    }
    return acl;
}

// The bytes as hex text, two digits each.
inline Acl AclOfHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
    return AclOfBytes(bytes);
}

// Sets the ACL `which` (kAccessAcl, or kDefaultAcl of a folder) of `path`:
// 0, or the errno (EOPNOTSUPP where the file system has no ACLs).
inline int SetAcl(const std::string& path, const char* which, const Acl& acl) {
    const std::string bytes = AclBytes(acl);
    return setxattr(path.c_str(), which, bytes.data(), bytes.size(), 0) == 0 ? 0 : errno;
}

inline Acl AccessAclOf(const std::string& path) {
    std::string bytes(4096, '\0');
    const ssize_t size = getxattr(path.c_str(), kAccessAcl, bytes.data(), bytes.size());
    return size > 0 ? AclOfBytes(bytes.substr(0, static_cast<std::size_t>(size))) : Acl{};
}

// Who may do what with a file.
struct FileAccess {
    uid_t owner;
    gid_t group;
    unsigned bits;  // its permission bits, 0777 of the mode
    Acl acl;
};

inline FileAccess AccessOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return {st.st_uid, st.st_gid, static_cast<unsigned>(st.st_mode & 0777), AccessAclOf(path)};
}

// What the user `uid` of the groups `groups` may do with the file (rwx, as
// 4, 2, 1), with no privilege: the owner's bits, else a named user's entry
// within the mask, else what the matching groups give within the mask (the
// owning group's bits without an ACL), else the others' bits.
inline unsigned Rights(const FileAccess& file, uid_t uid, const std::vector<gid_t>& groups) {
    const auto in = [&groups](gid_t g) { return std::find(groups.begin(), groups.end(), g) != groups.end(); };
    if (uid == file.owner) return (file.bits >> 6) & 07;
    if (file.acl.empty()) return in(file.group) ? (file.bits >> 3) & 07 : file.bits & 07;
    unsigned mask = 07, other = 0, granted = 0;
    bool named = false, matched = false;
    for (const AclEntry& e : file.acl) {
        if (e.tag == kAclMask) mask = e.bits;
        if (e.tag == kAclOther) other = e.bits;
        if (e.tag == kAclUser && e.id == uid) {
            named = true;
            granted = e.bits;
        }
    }
    if (named) return granted & mask;
    for (const AclEntry& e : file.acl) {
        if ((e.tag == kAclGroupObj && in(file.group)) || (e.tag == kAclGroup && in(e.id))) {
            matched = true;
            granted |= e.bits;
        }
    }
    return matched ? granted & mask : other;
}

}  // namespace qztest

#endif
