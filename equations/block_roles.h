// The positions of the rules in the method-and-axis blocks of the
// distributions over two and three domains, named by the role each rule
// plays. A block lists its rules in rule-number order; after a block's own
// integral rows stand the rows of the multiple integrals it ends (a 2D Y
// block its IDXDY rows at IntegralXY). The collocation blocks order their
// second-derivative and continuity rows per axis (the _x and _y forms).
#pragma once

#include <cstddef>

namespace qz::equations::role {

namespace start {
enum : std::size_t { IdxFirstColumn, IdyFirstRow, IdxdyFirstColumn, IdxdyFirstRow };
}

namespace bfd1 {
enum : std::size_t { Start, Backward, Second, Continuity, Integral, IntegralXY };
}
namespace ffd1 {
enum : std::size_t { Forward, End, Second, Continuity, Integral, IntegralXY };
}
namespace bfd2 {
enum : std::size_t { Start, Central, Backward, Second, Continuity, Integral, IntegralXY = Integral + 2 };
}
namespace ffd2 {
enum : std::size_t { Forward, Central, End, Second, Continuity, Integral, IntegralXY = Integral + 2 };
}
namespace cfd2 {
enum : std::size_t { Start, Central, Backward, Across, Second, Continuity, Integral, IntegralXY = Integral + 2 };
}
namespace cfd4 {
enum : std::size_t {
    Start,               // b of section 1
    AfterStart,          // b + 1, one-sided
    AfterBoundaryShort,  // b + 1, two-point central (spacings differ)
    AfterBoundary,       // b + 1, five-point central reaching back over the boundary
    Central,             // [b + 2 : e - 2]
    BeforeEnd,           // e - 1, one-sided
    End,                 // e, one-sided
    BoundaryAcross,      // e, central over the boundary with both spacings
    BeforeBoundaryShort, // e - 1, two-point central
    NearBoundary,        // e - 1 and e, five-point central reaching over the boundary
    SecondAfterStart,    // second derivative at b + 1
    Second,              // [b + 2 : e - 2]
    SecondBeforeEnd,     // e - 1
    Continuity,          // b of sections 2 .. S
    Integral,
    IntegralXY = Integral + 4
};
}
namespace ubfd4 {
enum : std::size_t {
    Start,       // b of section 1
    AfterStart,  // b + 1
    Third,       // b + 2
    Backward,    // [b + 3 : e - 1]
    End,         // e of every section
    SecondAfterStart,
    SecondThird,
    Second,      // [b + 3 : e - 1]
    Continuity,  // b of sections 2 .. S
    Integral,
    IntegralXY = Integral + 4
};
}

// Collocation blocks: end rows of the domain, the element's collocation-point
// rows, its end rows, then (in the order of the block) the second-derivative
// rows and the two continuity rows, then the element integrals.
namespace ocfe2_x {
enum : std::size_t { EndBackward, EndForward, Point, RightEnd, LeftEnd, Second, ContinuityBackward, ContinuityForward,
                     Integral };
}
namespace ocfe2_y {
enum : std::size_t { EndBackward, EndForward, Point, RightEnd, LeftEnd, ContinuityBackward, ContinuityForward, Second,
                     Integral, IntegralXY = Integral + 2 };
}
namespace ocfe3_x {
enum : std::size_t { EndBackward, EndForward, Point, RightEnd = Point + 2, LeftEnd, ContinuityBackward,
                     ContinuityForward, Second, Integral = Second + 2 };
}
namespace ocfe3_y {
enum : std::size_t { EndBackward, EndForward, Point, RightEnd = Point + 2, LeftEnd, Second, ContinuityBackward = Second + 2,
                     ContinuityForward, Integral, IntegralXY = Integral + 3 };
}
namespace ocfe4_x {
enum : std::size_t { EndBackward, EndForward, Point, RightEnd = Point + 3, LeftEnd, ContinuityBackward,
                     ContinuityForward, Second, Integral = Second + 3 };
}
namespace ocfe4_y {
enum : std::size_t { EndBackward, EndForward, Point, RightEnd = Point + 3, LeftEnd, Second, ContinuityBackward = Second + 3,
                     ContinuityForward, Integral, IntegralXY = Integral + 4 };
}

}  // namespace qz::equations::role
