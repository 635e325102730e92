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
#pragma once

#include <concepts>
#include <cstdint>

#include "distribution1d/rules_1d.h"
#include "framework/residual_rule.h"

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

template <class E>
concept Emitter1D = requires(E& em, const qz::rules::Rule& r, const qz::rules::Bindings& b) {
    em.equation(r, b);
};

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

namespace detail {

using qz::rules::Bindings;
using qz::rules::Sym;

template <class V, class E>
class Walker {
public:
    Walker(const V& v, E& em) : v_(v), em_(em) {}

    void run() {
        if (v_.has_idx()) {
            put(1);  // one(IDX(0)), whatever the method
        }
        // Ten independent tests, each reading the method afresh.
        if (is_method("BFD1")) bfd1();
        if (is_method("BFD2")) bfd2();
        if (is_method("FFD1")) ffd1();
        if (is_method("FFD2")) ffd2();
        if (is_method("CFD2")) cfd2();
        if (is_method("CFD4")) cfd4();
        if (is_method("UBFD4")) ubfd4();
        if (is_method("OCFE2")) ocfe(2, 64);
        if (is_method("OCFE3")) ocfe(3, 74);
        if (is_method("OCFE4")) ocfe(4, 87);
    }

private:
    const V& v_;
    E& em_;
    Bindings bind_;

    bool is_method(const char* name) const { return same(name, v_.method()); }
    bool is_ebc(const char* name) const { return same(name, v_.ebc()); }

    // A view may bring the host's own comparison (name literal first, the
    // domain's value second); otherwise same_name_ci stands in for it.
    bool same(const char* literal, const char* value) const {
        if constexpr (requires { { v_.same_name(literal, value) } -> std::convertible_to<bool>; })
            return v_.same_name(literal, value);
        else
            return same_name_ci(literal, value);
    }

    void put(int n) { em_.equation(rule(n), bind_); }

    // Binds s, b and e for section s.
    void section(int s) {
        const int b = v_.base(s);
        bind_.set(Sym::s, s);
        bind_.set(Sym::b, b);
        bind_.set(Sym::e, b + v_.node_count(s));
    }
    int b() const { return bind_.get(Sym::b); }
    int e() const { return bind_.get(Sym::e); }

    // Rule n at every node i of [lo .. hi], ascending.
    void nodes(int n, int lo, int hi) {
        for (int i = lo; i <= hi; ++i) {
            bind_.set(Sym::i, i);
            put(n);
        }
    }

    // For each element k of section s: binds f, then calls body().
    template <class F>
    void elements(int s, F&& body) {
        const int ne = v_.num_elements(s);
        const int span = v_.num_polypoints() + 1;
        for (int k = 1; k <= ne; ++k) {
            bind_.set(Sym::f, b() + (k - 1) * span);
            body();
        }
    }

    int sections() const { return v_.num_sections(); }

    // ----- finite-difference blocks: sub-block by sub-block, each with its
    // own section loop.

    void bfd1() {
        if (v_.used_order() > 0) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                if (s == 1) put(2);
                nodes(3, b() + 1, e());
            }
        }
        if (v_.used_order() > 1) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(4, b() + 1, e() - 1);
                if (s != 1) put(5);
            }
        }
        if (v_.has_idx()) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(6, b(), e() - 1);
            }
        }
    }

    void ffd1() {
        if (v_.used_order() > 0) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(14, b(), e() - 1);
                if (s == sections()) put(15);
            }
        }
        if (v_.used_order() > 1) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(16, b() + 1, e() - 1);
                if (s != sections()) put(17);
            }
        }
        if (v_.has_idx()) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(18, b(), e() - 1);
            }
        }
    }

    // Element integrals of the methods with element rows: rules first .. last
    // for every element of every section.
    void element_integrals(int first, int last) {
        if (!v_.has_idx()) return;
        for (int s = 1, S = sections(); s <= S; ++s) {
            section(s);
            elements(s, [&] {
                for (int n = first; n <= last; ++n) put(n);
            });
        }
    }

    void bfd2() {
        if (v_.used_order() > 0) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                if (s == 1) put(7);
                put(8);
                nodes(9, b() + 2, e());
            }
        }
        if (v_.used_order() > 1) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(10, b() + 1, e() - 1);
                if (s != 1) put(11);
            }
        }
        element_integrals(12, 13);
    }

    void ffd2() {
        if (v_.used_order() > 0) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(19, b(), e() - 2);
                put(20);
                if (s == sections()) put(21);
            }
        }
        if (v_.used_order() > 1) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(22, b() + 1, e() - 1);
                if (s != sections()) put(23);
            }
        }
        element_integrals(24, 25);
    }

    void cfd2() {
        if (v_.used_order() > 0) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                if (s == 1) put(26);
                nodes(27, b() + 1, e() - 1);
                if (s == sections() || v_.used_order() > 1)
                    put(28);
                else
                    put(29);  // central difference across the boundary, both spacings
            }
        }
        if (v_.used_order() > 1) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                nodes(30, b() + 1, e() - 1);
                if (s != 1) put(31);
            }
        }
        element_integrals(32, 33);
    }

    // Neighbouring spacings compare as doubles, exactly; NaN counts as a
    // difference.
    bool same_spacing(int s1, int s2) const {
        const double h1 = v_.element_length(s1);
        const double h2 = v_.element_length(s2);
        return h1 == h2;
    }

    void cfd4() {
        if (v_.used_order() > 0) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                if (s == 1 || v_.used_order() > 1) {
                    put(34);
                    put(35);
                } else if (!same_spacing(s - 1, s)) {
                    put(36);
                } else {
                    put(37);
                }
                nodes(38, b() + 2, e() - 2);
                if (s == sections() || v_.used_order() > 1) {
                    put(39);
                    put(40);
                } else if (!same_spacing(s + 1, s)) {
                    put(41);
                    put(42);
                } else {
                    nodes(43, e() - 1, e());
                }
            }
        }
        if (v_.used_order() > 1) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                put(44);
                nodes(45, b() + 2, e() - 2);
                put(46);
            }
        }
        element_integrals(47, 50);
    }

    void ubfd4() {
        if (v_.used_order() > 0) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                if (s == 1) put(51);
                put(52);
                put(53);
                nodes(54, b() + 3, e() - 1);
                put(55);
            }
        }
        if (v_.used_order() > 1) {
            for (int s = 1, S = sections(); s <= S; ++s) {
                section(s);
                put(56);
                put(57);
                nodes(58, b() + 3, e() - 1);
                if (s != 1) put(59);
            }
        }
        element_integrals(60, 63);
    }

    // ----- collocation blocks: section by section, each sub-block with its
    // own element loop. Rule numbers of a method with m node intervals per
    // element, counted from its first rule r0:
    //   r0               end rule at s = 1, "Backward"
    //   r0 + 1           end rule at s = S, "Forward"
    //   r0 + 1 + j       interior rule at f + j, j = 1 .. m - 1
    //   r0 + m + 1       element-boundary rule, "Backward"
    //   r0 + m + 2       element-boundary rule, any other EBC
    //   r0 + m + 3       derivative continuity at f, "Backward"
    //   r0 + m + 4       derivative continuity at f + m, "Forward"
    //   r0 + m + 4 + j   second derivative at f + j, j = 1 .. m - 1
    //   r0 + 2m + 3 + j  element integral at f + j, j = 1 .. m
    void ocfe(int m, int r0) {
        for (int s = 1, S = sections(); s <= S; ++s) {
            section(s);
            if (v_.used_order() > 0) {
                if (s == 1 && is_ebc("Backward"))
                    put(r0);
                else if (s == sections() && is_ebc("Forward"))
                    put(r0 + 1);
                elements(s, [&] {
                    for (int j = 1; j <= m - 1; ++j) put(r0 + 1 + j);
                    if (is_ebc("Backward"))
                        put(r0 + m + 1);
                    else
                        put(r0 + m + 2);
                });
            }
            if (v_.used_order() > 1) {
                elements(s, [&] {
                    if (v_.declared_order() == 2) {
                        const int f = bind_.get(Sym::f);
                        if (is_ebc("Backward") && f != 0)
                            put(r0 + m + 3);
                        // Compared with the domain's last node, not the section's: a
                        // node shared by two sections needs its continuity equation too.
                        else if (is_ebc("Forward") && f + m != v_.end_node())
                            put(r0 + m + 4);
                    }
                    for (int j = 1; j <= m - 1; ++j) put(r0 + m + 4 + j);
                });
            }
            if (v_.has_idx()) {
                elements(s, [&] {
                    for (int j = 1; j <= m; ++j) put(r0 + 2 * m + 3 + j);
                });
            }
        }
    }
};

}  // namespace detail

// Walks every equation instance of the distribution in pass order.
template <View1D V, Emitter1D E>
void walk(const V& view, E& emitter) {
    detail::Walker<V, E>(view, emitter).run();
}

}  // namespace qz::d1
