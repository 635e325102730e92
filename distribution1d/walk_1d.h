// The equation walk of the one-dimensional distribution.
//
// `walk` visits every equation instance of the distribution in the order in
// which both equation passes hand them to the host: the start equation of the
// integral, then the block of the domain's discretisation method. For each
// instance it calls `emitter.equation(rule, bindings)`; the bindings hold the
// section s, its first node b, its last node e and, depending on the rule, the
// node i or the element's first node f. The structure pass and the expression
// pass use the same walk with different emitters, so they see the same
// instances in the same order.
//
// The walk reads its inputs through a view (see View1D) and keeps nothing.
// It names every rule by its position in its block (block_roles_1d.h).
#pragma once

#include <concepts>
#include <cstdint>

#include "distribution1d/block_roles_1d.h"
#include "distribution1d/rules_1d.h"
#include "equations/axis_loops.h"
#include "equations/emitter.h"
#include "equations/method_dispatch.h"
#include "equations/rule_dsl.h"

namespace qz::d1 {

// What the walk reads. Sections are numbered 1 .. num_sections(); the walk only
// asks for sections in that range. Every value is read where it is used.
template <class V>
concept View1D = requires(const V& v, int sec) {
    // domain
    { v.method() } -> std::convertible_to<const char*>;  // DISCRETIZATIONMETHOD
    { v.num_sections() } -> std::convertible_to<int>;     // NUMSECTIONS (S)
    { v.num_polypoints() } -> std::convertible_to<int>;   // NUMPOLYPOINTS (P)
    { v.ebc() } -> std::convertible_to<const char*>;      // ELEMENTBOUNDARYCONDITION
    { v.end_node() } -> std::convertible_to<int>;         // ENDNODE
    { v.base(sec) } -> std::convertible_to<int>;          // BASE(s)
    { v.node_count(sec) } -> std::convertible_to<int>;    // NODECOUNT(s)
    { v.num_elements(sec) } -> std::convertible_to<int>;  // NUMELEMENTS(s)
    { v.element_length(sec) } -> std::convertible_to<double>;  // ELEMENTLENGTH(s) as a value
    // distribution
    { v.used_order() } -> std::convertible_to<int>;      // HIGHESTORDERXDERIVATIVEUSED (U)
    { v.declared_order() } -> std::convertible_to<int>;  // HIGHESTORDERXDERIVATIVE
    { v.has_idx() } -> std::convertible_to<bool>;        // "idx" in INTEGRALS
};

namespace detail {

using qz::equations::kAxisX;
using qz::equations::Method;
using qz::rules::Bindings;
using qz::rules::Block;
using qz::rules::Sym;

template <class V, class E>
class Walker {
public:
    Walker(const V& v, E& em) : v_(v), em_(em) {}

    void run() {
        if (v_.has_idx()) {
            put(kStart[start::kIntegralStart]);  // whatever the method
        }
        // Ten independent tests, each reading the method afresh.
        qz::equations::dispatch_method(v_, [&] { return v_.method(); }, [&](Method m) {
            switch (m) {
            case Method::BFD1: bfd1(); break;
            case Method::BFD2: bfd2(); break;
            case Method::FFD1: ffd1(); break;
            case Method::FFD2: ffd2(); break;
            case Method::CFD2: cfd2(); break;
            case Method::CFD4: cfd4(); break;
            case Method::UBFD4: ubfd4(); break;
            case Method::OCFE2: ocfe(2, kOcfe2); break;
            case Method::OCFE3: ocfe(3, kOcfe3); break;
            case Method::OCFE4: ocfe(4, kOcfe4); break;
            }
        });
    }

private:
    const V& v_;
    E& em_;
    Bindings bind_;

    bool is_ebc(const char* name) const { return qz::equations::same_name(v_, name, v_.ebc()); }

    void put(const qz::rules::Rule& r) { em_.equation(r, bind_); }

    // Binds s, b and e for section s.
    void section(int s) { qz::equations::bind_section(bind_, kAxisX, s, v_.base(s), v_.node_count(s)); }
    int b() const { return bind_.get(Sym::b); }
    int e() const { return bind_.get(Sym::e); }

    // Rule r at every node i of [lo .. hi], ascending.
    void nodes(const qz::rules::Rule& r, int lo, int hi) {
        qz::equations::for_nodes(bind_, kAxisX, lo, hi, [&] { put(r); });
    }

    // For each element of section s: binds f, then calls body().
    template <class F>
    void elements(int s, F&& body) {
        const int ne = v_.num_elements(s);
        qz::equations::for_elements(bind_, kAxisX, b(), ne, v_.num_polypoints(), body);
    }

    int sections() const { return v_.num_sections(); }

    // Every section in turn, bound: body(s).
    template <class F>
    void each_section(F&& body) {
        qz::equations::for_sections(sections(), [&](int s) {
            section(s);
            body(s);
        });
    }

    // ----- finite-difference blocks: sub-block by sub-block, each with its
    // own section loop.

    void bfd1() {
        using namespace bfd1;
        const Block& k = kBfd1;
        if (v_.used_order() > 0) {
            each_section([&](int s) {
                if (s == 1) put(k[kFirstAtStart]);
                nodes(k[kFirst], b() + 1, e());
            });
        }
        if (v_.used_order() > 1) {
            each_section([&](int s) {
                nodes(k[kSecond], b() + 1, e() - 1);
                if (s != 1) put(k[kFirstAtJoin]);
            });
        }
        if (v_.has_idx()) {
            each_section([&](int) { nodes(k[kIntegral], b(), e() - 1); });
        }
    }

    void ffd1() {
        using namespace ffd1;
        const Block& k = kFfd1;
        if (v_.used_order() > 0) {
            each_section([&](int s) {
                nodes(k[kFirst], b(), e() - 1);
                if (s == sections()) put(k[kFirstAtEnd]);
            });
        }
        if (v_.used_order() > 1) {
            each_section([&](int s) {
                nodes(k[kSecond], b() + 1, e() - 1);
                if (s != sections()) put(k[kFirstAtJoin]);
            });
        }
        if (v_.has_idx()) {
            each_section([&](int) { nodes(k[kIntegral], b(), e() - 1); });
        }
    }

    // Element integrals of the methods with element rows: the rules at
    // positions first .. last of the block for every element of every section.
    void element_integrals(const Block& k, std::size_t first, std::size_t last) {
        if (!v_.has_idx()) return;
        each_section([&](int s) {
            elements(s, [&] {
                for (std::size_t n = first; n <= last; ++n) put(k[n]);
            });
        });
    }

    void bfd2() {
        using namespace bfd2;
        const Block& k = kBfd2;
        if (v_.used_order() > 0) {
            each_section([&](int s) {
                if (s == 1) put(k[kFirstAtStart]);
                put(k[kFirstAfterStart]);
                nodes(k[kFirst], b() + 2, e());
            });
        }
        if (v_.used_order() > 1) {
            each_section([&](int s) {
                nodes(k[kSecond], b() + 1, e() - 1);
                if (s != 1) put(k[kFirstAtJoin]);
            });
        }
        element_integrals(k, kIntegral1, kIntegral2);
    }

    void ffd2() {
        using namespace ffd2;
        const Block& k = kFfd2;
        if (v_.used_order() > 0) {
            each_section([&](int s) {
                nodes(k[kFirst], b(), e() - 2);
                put(k[kFirstBeforeEnd]);
                if (s == sections()) put(k[kFirstAtEnd]);
            });
        }
        if (v_.used_order() > 1) {
            each_section([&](int s) {
                nodes(k[kSecond], b() + 1, e() - 1);
                if (s != sections()) put(k[kFirstAtJoin]);
            });
        }
        element_integrals(k, kIntegral1, kIntegral2);
    }

    void cfd2() {
        using namespace cfd2;
        const Block& k = kCfd2;
        if (v_.used_order() > 0) {
            each_section([&](int s) {
                if (s == 1) put(k[kFirstAtStart]);
                nodes(k[kFirst], b() + 1, e() - 1);
                if (s == sections() || v_.used_order() > 1)
                    put(k[kFirstAtEnd]);
                else
                    put(k[kFirstAcrossJoin]);  // central difference across the boundary, both spacings
            });
        }
        if (v_.used_order() > 1) {
            each_section([&](int s) {
                nodes(k[kSecond], b() + 1, e() - 1);
                if (s != 1) put(k[kFirstAtJoin]);
            });
        }
        element_integrals(k, kIntegral1, kIntegral2);
    }

    // Neighbouring spacings compare as doubles, exactly; NaN counts as a
    // difference.
    bool same_spacing(int s1, int s2) const {
        const double h1 = v_.element_length(s1);
        const double h2 = v_.element_length(s2);
        return h1 == h2;
    }

    void cfd4() {
        using namespace cfd4;
        const Block& k = kCfd4;
        if (v_.used_order() > 0) {
            each_section([&](int s) {
                if (s == 1 || v_.used_order() > 1) {
                    put(k[kFirstAtStart]);
                    put(k[kFirstAfterStart]);
                } else if (!same_spacing(s - 1, s)) {
                    put(k[kFirstAfterJoinUnequal]);
                } else {
                    put(k[kFirstAfterJoin]);
                }
                nodes(k[kFirst], b() + 2, e() - 2);
                if (s == sections() || v_.used_order() > 1) {
                    put(k[kFirstAtEnd]);
                    put(k[kFirstBeforeEnd]);
                } else if (!same_spacing(s + 1, s)) {
                    put(k[kFirstAcrossJoin]);
                    put(k[kFirstBeforeJoinUnequal]);
                } else {
                    nodes(k[kFirstNearJoin], e() - 1, e());
                }
            });
        }
        if (v_.used_order() > 1) {
            each_section([&](int) {
                put(k[kSecondAfterStart]);
                nodes(k[kSecond], b() + 2, e() - 2);
                put(k[kSecondBeforeEnd]);
            });
        }
        element_integrals(k, kIntegral1, kIntegral4);
    }

    void ubfd4() {
        using namespace ubfd4;
        const Block& k = kUbfd4;
        if (v_.used_order() > 0) {
            each_section([&](int s) {
                if (s == 1) put(k[kFirstAtStart]);
                put(k[kFirstAfterStart]);
                put(k[kFirstThird]);
                nodes(k[kFirst], b() + 3, e() - 1);
                put(k[kFirstAtEnd]);
            });
        }
        if (v_.used_order() > 1) {
            each_section([&](int s) {
                put(k[kSecondAfterStart]);
                put(k[kSecondThird]);
                nodes(k[kSecond], b() + 3, e() - 1);
                if (s != 1) put(k[kFirstAtJoin]);
            });
        }
        element_integrals(k, kIntegral1, kIntegral4);
    }

    // ----- collocation blocks: section by section, each sub-block with its
    // own element loop; m node intervals per element (block_roles_1d.h).
    void ocfe(int m, const Block& k) {
        using namespace ocfe;
        each_section([&](int s) {
            if (v_.used_order() > 0) {
                if (s == 1 && is_ebc("Backward"))
                    put(k[kEndBackward]);
                else if (s == sections() && is_ebc("Forward"))
                    put(k[kEndForward]);
                elements(s, [&] {
                    for (int j = 1; j <= m - 1; ++j) put(k[interior(j)]);
                    if (is_ebc("Backward"))
                        put(k[boundary_backward(m)]);
                    else
                        put(k[boundary_other(m)]);
                });
            }
            if (v_.used_order() > 1) {
                elements(s, [&] {
                    if (v_.declared_order() == 2) {
                        const int f = bind_.get(Sym::f);
                        if (is_ebc("Backward") && f != 0)
                            put(k[continuity_backward(m)]);
                        // Compared with the domain's last node, not the section's: a
                        // node shared by two sections needs its continuity equation too.
                        else if (is_ebc("Forward") && f + m != v_.end_node())
                            put(k[continuity_forward(m)]);
                    }
                    for (int j = 1; j <= m - 1; ++j) put(k[second(m, j)]);
                });
            }
            if (v_.has_idx()) {
                elements(s, [&] {
                    for (int j = 1; j <= m; ++j) put(k[integral(m, j)]);
                });
            }
        });
    }
};

}  // namespace detail

// Walks every equation instance of the distribution in pass order.
template <View1D V, qz::equations::Emitter E>
void walk(const V& view, E& emitter) {
    detail::Walker<V, E>(view, emitter).run();
}

}  // namespace qz::d1
