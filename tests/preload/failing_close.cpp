// Preloaded into the host program by the tests (LD_PRELOAD): the file that
// QZ_FAIL_CLOSE_OF names behaves as one on a file system that writes late
// and fails to: every close, fsync and fdatasync of a descriptor open on it
// (fclose of a stream on it too) fails with EIO, after doing what it does,
// as such a file system reports a write that did not reach it. With
// QZ_FAIL_CLOSE_FROM=N only the N-th such call and those after it fail, as
// a write that failed late in the run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/preload/real_call.h"

namespace {

using qzpreload::Real;

// Whether `fd` is open on the file named, and this call on it is to fail.
bool OnTheFile(int fd) {
    const char* name = std::getenv("QZ_FAIL_CLOSE_OF");
    struct stat file {}, open {};
    if (!name || stat(name, &file) != 0 || fstat(fd, &open) != 0 || file.st_dev != open.st_dev ||
        file.st_ino != open.st_ino)
        return false;
    static long calls = 0;
    const char* from = std::getenv("QZ_FAIL_CLOSE_FROM");
    return ++calls >= (from ? std::atol(from) : 1);
}

int Failed(int result, bool fail) {
    if (!fail) return result;
    errno = EIO;
    return -1;
}

}  // namespace

extern "C" {

int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    const bool fail = OnTheFile(fd);
    return Failed(real(fd), fail);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    return Failed(real(fd), OnTheFile(fd));
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    return Failed(real(fd), OnTheFile(fd));
}

int fclose(FILE* stream) {
    static const auto real = Real<int (*)(FILE*)>("fclose");
    const bool fail = OnTheFile(fileno(stream));
    const int result = real(stream);
    return fail ? (errno = EIO, EOF) : result;
}

}  // extern "C"
