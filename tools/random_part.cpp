#ifdef _WIN32
#define _CRT_RAND_S  // rand_s, before <stdlib.h> comes in
#endif
#include "tools/random_part.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qztool {
namespace {

#ifdef _WIN32
// 64 random bits into `bits`: "", or what failed.
std::string RandomBits(std::uint64_t& bits) {
    unsigned int high = 0, low = 0;
    if (rand_s(&high) != 0 || rand_s(&low) != 0) return "rand_s failed";
    bits = (static_cast<std::uint64_t>(high) << 32) | low;
    return "";
}
#else
// Fills `into` from the system call: 0, or the errno of what failed.
int FromGetrandom(unsigned char* into, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = getrandom(into + got, size - got, 0);
        if (n < 0 && errno != EINTR) return errno;
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    return 0;
}

// Fills `into` from the random device: 0, or the errno of what failed. It
// must be a device: a regular file at that name (a folder made to look like
// a system's root) holds bytes that others can read.
int FromRandomDevice(unsigned char* into, std::size_t size) {
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    int error = 0;
    struct stat st {};
    if (fstat(fd, &st) != 0) error = errno;
    else if (!S_ISCHR(st.st_mode)) error = ENODEV;
    for (std::size_t got = 0; !error && got < size;) {
        const ssize_t n = read(fd, into + got, size - got);
        if (n < 0 && errno != EINTR) error = errno;
        else if (n == 0) error = EIO;
        else if (n > 0) got += static_cast<std::size_t>(n);
    }
    close(fd);
    return error;
}

std::string RandomBits(std::uint64_t& bits) {
    auto* into = reinterpret_cast<unsigned char*>(&bits);
    const int refused = FromGetrandom(into, sizeof bits);
    if (!refused) return "";
    const int device = FromRandomDevice(into, sizeof bits);
    if (!device) return "";
    return std::string("getrandom: ") + std::strerror(refused) + "; /dev/urandom: " + std::strerror(device);
}
#endif

}  // namespace

bool RandomPart(std::string& part, std::string& failure) {
    std::uint64_t bits = 0;
    failure = RandomBits(bits);
    if (!failure.empty()) return false;
    static const char kDigits[] = "0123456789abcdef";
    part.assign(16, '0');
    for (char& digit : part) {
        digit = kDigits[bits & 15];
        bits >>= 4;
    }
    return true;
}

}  // namespace qztool
