// The evaluator of a prefix expression (an operator first, then its operands
// left to right), as rules hand their residuals to the host.
//
// It is templated on the value type: a plain double gives the residual, a
// value with a derivative the residual and one Jacobian entry, a magnitude
// type a bound on the size of the residual's parts. The value type brings
// + - * / (and, if it has one, a `square` found by argument-dependent lookup;
// otherwise the square is a * a). The tokens come from a reader, so the same
// evaluator serves the host's recorded tokens and a rule's own walk.
#pragma once

#include <cstdint>

#include "equations/rule_terms.h"

namespace qz::rules {

// One token of a prefix expression as the reader hands it over: a leaf with
// its value, an operator with its code, or a token that cannot be evaluated
// (the end of the expression, an unknown kind).
template <class V>
struct PrefixStep {
    enum class Kind : std::uint8_t { Leaf, Op, Bad };
    Kind kind = Kind::Bad;
    std::int32_t op = 0;
    V value{};

    static constexpr PrefixStep leaf(const V& v) { return {Kind::Leaf, 0, v}; }
    static constexpr PrefixStep oper(std::int32_t code) { return {Kind::Op, code, V{}}; }
    static constexpr PrefixStep bad() { return {Kind::Bad, 0, V{}}; }
};

// Evaluates the expression whose tokens `next()` returns one by one, each
// operand read as far as it reaches. Clears `ok` on a token that cannot be
// evaluated or an unknown operator; the value is then meaningless.
template <class V, class Reader>
constexpr V evaluate_prefix(Reader& next, bool& ok) {
    const PrefixStep<V> t = next();
    if (t.kind == PrefixStep<V>::Kind::Leaf) return t.value;
    if (t.kind == PrefixStep<V>::Kind::Bad) {
        ok = false;
        return V{};
    }
    switch (static_cast<OpCode>(t.op)) {
    case OpCode::One: return evaluate_prefix<V>(next, ok);
    case OpCode::Sq: {
        const V a = evaluate_prefix<V>(next, ok);
        if constexpr (requires { square(a); })
            return square(a);
        else
            return a * a;
    }
    case OpCode::Add:
    case OpCode::Sub:
    case OpCode::Mul:
    case OpCode::Div: {
        const V a = evaluate_prefix<V>(next, ok);
        const V b = evaluate_prefix<V>(next, ok);
        switch (static_cast<OpCode>(t.op)) {
        case OpCode::Add: return a + b;
        case OpCode::Sub: return a - b;
        case OpCode::Mul: return a * b;
        default: return a / b;
        }
    }
    }
    ok = false;
    return V{};
}

}  // namespace qz::rules
