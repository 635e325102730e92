// The attributes that a file system keeps even from root (those that chattr
// sets): an append-only file may only grow, and an entry of an append-only
// folder may be neither removed nor replaced (a file may be added); an
// immutable file or folder may not be changed at all. Read through any
// descriptor, one opened as a place (O_PATH) included. Linux only.
#pragma once
#ifndef _WIN32

namespace qztool {

struct FileAttributes {
    bool appendOnly = false;
    bool immutable = false;
};

// The attributes of the file open as `fd`; none where the file system keeps
// none (or the system cannot tell).
FileAttributes AttributesOf(int fd);

}  // namespace qztool

#endif
