// A term of a recorded system read back from its full name, for the
// distributions over two and three axes: "D.DDX(3,4)" -> {"DDX", 3, 4, 0},
// "D.DDX(3,4,1)" -> {"DDX", 3, 4, 1}; "Y.SECTION(2).ELEMENTLENGTH" ->
// {"HY", 2, 0, 0}. Indices a name does not have stay 0.
#pragma once

#include <compare>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/qz_equations.h"

namespace qztest {

struct TermId {
    std::string array;
    int i = 0, j = 0, k = 0;
    auto operator<=>(const TermId&) const = default;
};

inline TermId IdOf(const QZ_EquationSystem& sys, std::int64_t term) {
    const std::string name = sys.Term(term)->FullName();
    TermId id;
    if (name.find(".ELEMENTLENGTH") != std::string::npos) {
        id.array = std::string("H") + name[0];
        std::sscanf(name.c_str() + name.find('(') + 1, "%d", &id.i);
        return id;
    }
    const std::size_t dot = name.find('.'), open = name.find('(');
    id.array = name.substr(dot + 1, open - dot - 1);
    std::sscanf(name.c_str() + open + 1, "%d,%d,%d", &id.i, &id.j, &id.k);
    return id;
}

}  // namespace qztest
