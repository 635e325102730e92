// A part of a name that nobody can foresee: 16 hexadecimal digits (64 bits)
// from the system's random source, never from what another user could
// learn, such as the process ID or the time. On Linux the source is
// getrandom, and /dev/urandom where getrandom is refused (a sandbox or a
// service manager may filter it out, or an old kernel lack it), taken only
// when it is the system's random device and read without waiting. A source
// that answers 8 calls with nothing (no bytes, or interrupted) while the
// part is read, in a row or not, counts as refused, so that no answer holds
// the run. On Windows, rand_s.
#pragma once
#include <string>

namespace qztool {

// The part in `part`; false where no source gave random bits, with
// `failure` telling what each source answered ("getrandom: Operation not
// permitted; /dev/urandom: No such file or directory"; "getrandom: it gave
// no bytes; /dev/urandom: it is not the system's random device").
bool RandomPart(std::string& part, std::string& failure);

}  // namespace qztool
