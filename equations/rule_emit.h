// The two walks over a rule for one equation instance. `emit` hands every
// operator, constant and term to an expression sink, `emit_terms` hands only
// the terms to a structure sink. Both read the same tokens, so the two
// equation passes cannot drift apart. The walks allocate nothing, build no
// strings and make no virtual calls.
#pragma once

#include <concepts>
#include <cstdint>

#include "equations/rule.h"
#include "equations/rule_terms.h"

namespace qz::rules {

template <class S>
concept TermSink = requires(S& s, const Term& t) { s.term(t); };

template <class S>
concept ExpressionSink = TermSink<S> && requires(S& s, OpCode c, std::int32_t i, double d) {
    s.op(c);
    s.integer(i);
    s.real(d);
};

// The expression walk: every token of the rule in prefix order.
template <ExpressionSink S>
constexpr void emit(const Rule& r, const Bindings& b, S& sink) {
    for (const Token& t : r.tokens) {
        switch (t.kind) {
        case TokenKind::Op: sink.op(static_cast<OpCode>(t.ival)); break;
        case TokenKind::Int: sink.integer(t.ival); break;
        case TokenKind::Dbl: sink.real(t.dval); break;
        case TokenKind::Term: sink.term(resolve(t.term, b)); break;
        }
    }
}

// The structure walk: only the variable and parameter terms, in the same
// order as `emit` reaches them, repeats included.
template <TermSink S>
constexpr void emit_terms(const Rule& r, const Bindings& b, S& sink) {
    for (const TermPattern& p : r.terms) sink.term(resolve(p, b));
}

}  // namespace qz::rules
