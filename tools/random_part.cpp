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
#include <sys/sysmacros.h>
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
// How many calls a source may answer with nothing (no bytes, or
// interrupted) over the whole read, in a row or not, before it counts as
// refused: a system-call filter can answer every call so, and the run must
// not wait on it for ever.
constexpr int kEmptyAnswers = 8;

// The system's random devices: /dev/random (1,8) and /dev/urandom (1,9).
bool IsRandomDevice(const struct stat& st) {
    return S_ISCHR(st.st_mode) && major(st.st_rdev) == 1 && (minor(st.st_rdev) == 8 || minor(st.st_rdev) == 9);
}

// Fills `into` from a source whose `read` gives what it has, or -1 with
// errno: "", or why it gave nothing.
template <class Read>
std::string Fill(unsigned char* into, std::size_t size, Read read) {
    int empty = 0;
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = read(into + got, size - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EINTR) return std::strerror(errno);
        if (++empty == kEmptyAnswers) return n < 0 ? std::strerror(EINTR) : "it gave no bytes";
    }
    return "";
}

std::string FromGetrandom(unsigned char* into, std::size_t size) {
    return Fill(into, size, [](unsigned char* to, std::size_t n) { return getrandom(to, n, 0); });
}

// Fills `into` from the random device: "", or why it gave nothing. What
// stands at its name must be the system's random device: a regular file
// there (a folder made to look like a system's root) holds bytes that others
// can read, another device (/dev/zero) gives bytes anyone can foresee, and a
// FIFO would hold the run; it is opened without waiting, whatever it is.
std::string FromRandomDevice(unsigned char* into, std::size_t size) {
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    std::string failure;
    struct stat st {};
    if (fstat(fd, &st) != 0) failure = std::strerror(errno);
    else if (!IsRandomDevice(st)) failure = "it is not the system's random device";
    else failure = Fill(into, size, [fd](unsigned char* to, std::size_t n) { return read(fd, to, n); });
    close(fd);
    return failure;
}

std::string RandomBits(std::uint64_t& bits) {
    auto* into = reinterpret_cast<unsigned char*>(&bits);
    const std::string refused = FromGetrandom(into, sizeof bits);
    if (refused.empty()) return "";
    const std::string device = FromRandomDevice(into, sizeof bits);
    if (device.empty()) return "";
    return "getrandom: " + refused + "; /dev/urandom: " + device;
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
