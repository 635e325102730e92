// The discretisation methods a domain names, in their fixed order, and the
// dispatch of a walk to the blocks of the method a domain holds.
//
// Names compare ignoring letter case, through the view's own comparison
// where it has one (`same_name(literal, value)`, the host's), else through
// same_name_ci.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace qz::rules {
struct Block;
}

namespace qz::equations {

enum class Method : std::uint8_t { BFD1, BFD2, FFD1, FFD2, CFD2, CFD4, UBFD4, OCFE2, OCFE3, OCFE4 };

// Their names, in the same order; every count of methods follows from this
// list.
inline constexpr auto kMethodNames = std::to_array<const char*>(
    {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"});

// The rule blocks of every method (in kMethodNames order) on each of N axes.
template <std::size_t N>
using MethodTables = std::array<std::array<const qz::rules::Block*, N>, kMethodNames.size()>;

// Equality of two names ignoring ASCII letter case; a null name reads as "".
constexpr bool same_name_ci(const char* a, const char* b) {
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    for (;; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
        if (ca == '\0') return true;
    }
}

// A name literal against a value read from the host, by the view's rule.
template <class View>
bool same_name(const View& view, const char* literal, const char* value) {
    if constexpr (requires { { view.same_name(literal, value) } -> std::convertible_to<bool>; })
        return view.same_name(literal, value);
    else
        return same_name_ci(literal, value);
}

// Ten independent tests in the fixed order, each reading the method afresh
// (`read_method()`); `on_method(m)` for every name that matches.
template <class View, class ReadMethod, class OnMethod>
void dispatch_method(const View& view, ReadMethod&& read_method, OnMethod&& on_method) {
    for (std::size_t k = 0; k < kMethodNames.size(); ++k)
        if (same_name(view, kMethodNames[k], read_method())) on_method(static_cast<Method>(k));
}

}  // namespace qz::equations
