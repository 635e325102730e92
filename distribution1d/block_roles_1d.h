// The positions of the one-dimensional rules in their blocks, named for what
// each rule defines and where it applies: kCfd4[cfd4::kFirstAtEnd] is the
// first derivative at the last node of the domain's last section. The walk
// (walk_1d.h) names rules only this way.
#pragma once

#include <cstddef>

namespace qz::d1 {

namespace start {
enum Role : std::size_t {
    kIntegralStart,  // IDX(0)
};
}

namespace bfd1 {
enum Role : std::size_t {
    kFirstAtStart,  // DDX(b) of the first section
    kFirst,         // DDX(i)
    kSecond,        // D2DX2(i)
    kFirstAtJoin,   // DDX(b) of a later section
    kIntegral,      // IDX(i+1)
};
}

namespace bfd2 {
enum Role : std::size_t {
    kFirstAtStart,     // DDX(b) of the first section
    kFirstAfterStart,  // DDX(b+1)
    kFirst,            // DDX(i)
    kSecond,           // D2DX2(i)
    kFirstAtJoin,      // DDX(b) of a later section
    kIntegral1,        // IDX(f+1)
    kIntegral2,        // IDX(f+2)
};
}

namespace ffd1 {
enum Role : std::size_t {
    kFirst,        // DDX(i)
    kFirstAtEnd,   // DDX(e) of the last section
    kSecond,       // D2DX2(i)
    kFirstAtJoin,  // DDX(e) of an earlier section
    kIntegral,     // IDX(i+1)
};
}

namespace ffd2 {
enum Role : std::size_t {
    kFirst,           // DDX(i)
    kFirstBeforeEnd,  // DDX(e-1)
    kFirstAtEnd,      // DDX(e) of the last section
    kSecond,          // D2DX2(i)
    kFirstAtJoin,     // DDX(e) of an earlier section
    kIntegral1,       // IDX(f+1)
    kIntegral2,       // IDX(f+2)
};
}

namespace cfd2 {
enum Role : std::size_t {
    kFirstAtStart,     // DDX(b) of the first section
    kFirst,            // DDX(i)
    kFirstAtEnd,       // DDX(e), one-sided
    kFirstAcrossJoin,  // DDX(e), central with both sections' spacings
    kSecond,           // D2DX2(i)
    kFirstAtJoin,      // DDX(b) of a later section
    kIntegral1,        // IDX(f+1)
    kIntegral2,        // IDX(f+2)
};
}

namespace cfd4 {
enum Role : std::size_t {
    kFirstAtStart,            // DDX(b)
    kFirstAfterStart,         // DDX(b+1), one-sided
    kFirstAfterJoinUnequal,   // DDX(b+1), central over three nodes
    kFirstAfterJoin,          // DDX(b+1), central over five nodes
    kFirst,                   // DDX(i)
    kFirstAtEnd,              // DDX(e)
    kFirstBeforeEnd,          // DDX(e-1), one-sided
    kFirstAcrossJoin,         // DDX(e), central with both sections' spacings
    kFirstBeforeJoinUnequal,  // DDX(e-1), central over three nodes
    kFirstNearJoin,           // DDX(i) at e-1 and e, central over five nodes
    kSecondAfterStart,        // D2DX2(b+1)
    kSecond,                  // D2DX2(i)
    kSecondBeforeEnd,         // D2DX2(e-1)
    kIntegral1,               // IDX(f+1)
    kIntegral2,               // IDX(f+2)
    kIntegral3,               // IDX(f+3)
    kIntegral4,               // IDX(f+4)
};
}

namespace ubfd4 {
enum Role : std::size_t {
    kFirstAtStart,       // DDX(b) of the first section
    kFirstAfterStart,    // DDX(b+1)
    kFirstThird,         // DDX(b+2)
    kFirst,              // DDX(i)
    kFirstAtEnd,         // DDX(e)
    kSecondAfterStart,   // D2DX2(b+1)
    kSecondThird,        // D2DX2(b+2)
    kSecond,             // D2DX2(i)
    kFirstAtJoin,        // DDX(b) of a later section
    kIntegral1,          // IDX(f+1)
    kIntegral2,          // IDX(f+2)
    kIntegral3,          // IDX(f+3)
    kIntegral4,          // IDX(f+4)
};
}

// The collocation blocks (OCFE2, OCFE3, OCFE4) share one layout, set by the
// number m of node intervals per element.
namespace ocfe {
inline constexpr std::size_t kEndBackward = 0;  // DDX(b) of the first section, "Backward"
inline constexpr std::size_t kEndForward = 1;   // DDX(e) of the last section, "Forward"
// DDX(f+j), j = 1 .. m-1
constexpr std::size_t interior(int j) { return static_cast<std::size_t>(1 + j); }
// DDX at the element boundary: f+m with "Backward", f with any other
constexpr std::size_t boundary_backward(int m) { return static_cast<std::size_t>(m + 1); }
constexpr std::size_t boundary_other(int m) { return static_cast<std::size_t>(m + 2); }
// derivative continuity: at f with "Backward", at f+m with "Forward"
constexpr std::size_t continuity_backward(int m) { return static_cast<std::size_t>(m + 3); }
constexpr std::size_t continuity_forward(int m) { return static_cast<std::size_t>(m + 4); }
// D2DX2(f+j), j = 1 .. m-1
constexpr std::size_t second(int m, int j) { return static_cast<std::size_t>(m + 4 + j); }
// IDX(f+j), j = 1 .. m
constexpr std::size_t integral(int m, int j) { return static_cast<std::size_t>(2 * m + 3 + j); }
// Rules in the block
constexpr std::size_t block_size(int m) { return integral(m, m) + 1; }
}  // namespace ocfe

}  // namespace qz::d1
