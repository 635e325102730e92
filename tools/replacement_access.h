// The access of a file that takes the place of another: who may read or
// write the new file is never more than who may read or write the file it
// replaces, not even while it is written. The new file is made for its user
// alone (its owner bits no wider than the other file's, no group or other
// bits); then, before anything is written into it, it is given the other
// file's group, its POSIX access ACL (or none, where the other file has
// none: an ACL it took from its folder's default one is removed) and its
// permission bits. Linux only.
//
// Where the user may not give the new file that group (one the user is not
// in), the new file keeps the user's own group, which gets nothing: the
// group bits are cleared (with an ACL, its mask, so that no named user or
// group gets anything either), and the other bits are kept only where the
// other file's group had them as well, since that group's members then
// count among the others. A file system without ACLs has none to give.
#pragma once
#ifndef _WIN32

#include <sys/stat.h>

namespace qztool {

// Gives the new file `newFd` (open for writing, made for its user alone)
// the group, access ACL and permission bits of the file it replaces:
// `targetFd` is any descriptor of that file, one opened with O_PATH
// included (its ACL is then read through /proc/self/fd), and `target` its
// fstat. 0, or the errno of what failed; the new file is then still no
// wider than the file it replaces, and is to be removed.
int GiveAccessOf(int newFd, int targetFd, const struct stat& target);

}  // namespace qztool

#endif
