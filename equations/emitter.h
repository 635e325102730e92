// What an equation walk hands each equation instance to: a rule and the
// bindings of its symbols (host_sinks.h has the two emitters of the passes).
#pragma once

#include "equations/rule.h"
#include "equations/rule_terms.h"

namespace qz::equations {

template <class E>
concept Emitter = requires(E& em, const qz::rules::Rule& r, const qz::rules::Bindings& b) {
    em.equation(r, b);
};

}  // namespace qz::equations
