// A part of a name that nobody can foresee: 16 hexadecimal digits (64 bits)
// from the system's random source (getrandom; rand_s on Windows), never from
// what another user could learn, such as the process ID or the time.
#pragma once
#include <string>

namespace qztool {

// The part in `part`; false, with errno telling why, when the system gave
// no random bits.
bool RandomPart(std::string& part);

}  // namespace qztool
