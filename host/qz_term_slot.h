// Which fill of which equation system numbered a term, and as what: kept by
// the terms themselves and, for array elements, beside the array's slots.
#pragma once
#include <cstdint>

struct QZ_TermSlot {
    std::uint32_t fill = 0;  // the system's fill number; 0: none
    std::int32_t index = -1;
};
