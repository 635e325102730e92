// The positions of the rules in each method-and-axis block of the
// two-dimensional distribution (equations/block_roles.h): the finite-
// difference Y blocks hold the X block's roles followed by their IDXDY rows.
#pragma once

#include "equations/block_roles.h"

namespace qz::d2 {
namespace role = qz::equations::role;
}
