// Removes folders of the temporary folder checks' own as the tests remove
// theirs (tree_removal.h): each folder in them taken back (root's, when run
// as root, and of mode 0700) through its descriptor before it is emptied,
// no link followed, what another user put there removed with the rest, a
// file bound onto a name let go. A shell's `rm -rf` does none of that: it
// stops at a folder of mode 0550 that its owner made, and races another
// user who plants entries in a shared folder while it empties it.
//
// Each PATH that does not exist is passed over. Ends with 0 once none of
// them exists, else with 1, naming each that is left.
//
//   qzremovetree PATH...
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "tests/tree_removal.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qzremovetree PATH...\n");
        return 2;
    }
    int status = 0;
    for (int k = 1; k < argc; ++k) {
        const std::string path = argv[k];
        qztest::RemoveTree(path);
        struct stat st {};
        if (lstat(path.c_str(), &st) == 0) {
            std::fprintf(stderr, "qzremovetree: %s is left: it could not be emptied or removed\n", path.c_str());
            status = 1;
        } else if (errno != ENOENT) {
            std::fprintf(stderr, "qzremovetree: %s: %s\n", path.c_str(), std::strerror(errno));
            status = 1;
        }
    }
    return status;
}
