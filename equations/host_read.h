// How a distribution's views read host values: the structure pass through
// the host's v() forms, the expression pass through the fv() forms. The read
// mode is a template argument, so the two views of a distribution are the
// same code.
#pragma once

namespace qz::equations {

enum class ReadMode { Structure, Expression };

template <ReadMode Mode, class P>
decltype(auto) read_value(const P& p) {
    if constexpr (Mode == ReadMode::Structure)
        return p.v();
    else
        return p.fv();
}

}  // namespace qz::equations
