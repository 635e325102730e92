#ifdef _WIN32
#define _CRT_RAND_S  // rand_s, before <stdlib.h> comes in
#endif
#include "tools/random_part.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#ifndef _WIN32
#include <sys/random.h>
#endif

namespace qztool {
namespace {

// 64 random bits into `bits`: 0, or the errno of what failed.
int RandomBits(std::uint64_t& bits) {
#ifdef _WIN32
    unsigned int high = 0, low = 0;
    if (rand_s(&high) != 0 || rand_s(&low) != 0) return EIO;
    bits = (static_cast<std::uint64_t>(high) << 32) | low;
    return 0;
#else
    auto* into = reinterpret_cast<unsigned char*>(&bits);
    for (std::size_t got = 0; got < sizeof bits;) {
        const ssize_t n = getrandom(into + got, sizeof bits - got, 0);
        if (n < 0 && errno != EINTR) return errno;
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    return 0;
#endif
}

}  // namespace

bool RandomPart(std::string& part) {
    std::uint64_t bits = 0;
    if (const int error = RandomBits(bits)) {
        errno = error;
        return false;
    }
    static const char kDigits[] = "0123456789abcdef";
    part.assign(16, '0');
    for (char& digit : part) {
        digit = kDigits[bits & 15];
        bits >>= 4;
    }
    return true;
}

}  // namespace qztool
