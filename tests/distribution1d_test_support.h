// Test rig of the one-dimensional distribution: a real domain and a
// distribution made by their factories, given their settings as a user
// gives them (user values win over the types' assignments), linked and
// driven through the host's passes in the simulator's order; and the
// polynomial data with which the recorded residuals are evaluated.
#pragma once

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "distribution1d/distribution1d.h"
#include "check/polynomial.h"
#include "check/recorded_rule.h"
#include "domain/domain.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tests/domain_test_support.h"

namespace d1test {

using domaintest::DomainSettings;
using domaintest::UserInt;
using domaintest::UserReal;
using domaintest::UserText;

struct DistSettings {
    std::optional<int> declared;  // HIGHESTORDERXDERIVATIVE
    std::optional<int> used;      // HIGHESTORDERXDERIVATIVEUSED
    std::optional<std::string> integrals;  // INTEGRALS, e.g. "idx"
};

// A domain and a distribution over it, released when the rig goes.
class Rig {
public:
    Rig(const DomainSettings& ds, const DistSettings& dd = {}) {
        domain = domaintest::MakeDomain(ds, "X");
        dist = DISTRIBUTION1DFactory();
        if (!dist) std::abort();
        dist->SetName("D");

        QZ_DISTRIBUTION1D& x = *dist;
        if (!x.XDOMAIN.Link(domain)) std::abort();
        qzhost::MakeDefaults(x);
        if (dd.declared) UserInt(x.HIGHESTORDERXDERIVATIVE, *dd.declared);
        if (dd.used) UserInt(x.HIGHESTORDERXDERIVATIVEUSED, *dd.used);
        if (dd.integrals) UserText(x.INTEGRALS, *dd.integrals);
        x.SetDims();
        qzhost::RunAssignmentsToRest(x, 3, 7, 10);
    }
    ~Rig() {
        system.Clear();
        if (dist) dist->Release();
        if (domain) domain->Release();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    qzhost::EquationPassResult Run() { return qzhost::RunEquationPasses(*dist, system); }

    int EndNode() { return domain->ENDNODE.v(); }
    double Location(int i) { return (*domain->VALUE)(i).v(); }
    QZ_SECTIONDATAMODEL& Section(int s) { return (*domain->SECTION)(s); }

    QZ_DOMAIN* domain = nullptr;
    QZ_DISTRIBUTION1D* dist = nullptr;
    QZ_EquationSystem system;
};

// ---------------------------------------------------------------------------
// Polynomial data.

using qz::check::Polynomial;

// A polynomial of the given degree that stays well away from zero on [0, 1].
inline Polynomial TestPolynomial(int degree) { return qz::check::CheckPolynomial(degree); }

// VALUE gets p at the node locations, DDX and D2DX2 its derivatives, IDX(i)
// its integral from node i - 1 to node i (IDX(0) = 0).
inline void GiveValues(Rig& rig, const Polynomial& p) {
    const Polynomial d1 = p.Derivative(), d2 = d1.Derivative(), in = p.Primitive();
    QZ_DISTRIBUTION1D& x = *rig.dist;
    const int n = rig.EndNode();
    for (int i = 0; i <= n; ++i) {
        const double xi = rig.Location(i);
        (*x.VALUE)(i).SetNumericValue(p(xi));
        x.DDX(i).SetNumericValue(d1(xi));
        x.D2DX2(i).SetNumericValue(d2(xi));
        x.IDX(i).SetNumericValue(i == 0 ? 0.0 : in(xi) - in(rig.Location(i - 1)));
    }
}

// Rule number of a recorded equation ("QZ_Eqn12" -> 12).
inline int RuleOf(const QZ_EquationSystem& sys, std::size_t eq) { return qz::check::RuleNumber(sys, eq); }

// The node of the element that an equation defines: its first term's key.
inline int DefinedNode(const QZ_EquationSystem& sys, std::size_t eq) {
    auto [pos, end] = sys.Tokens(eq);
    for (; pos != end; ++pos)
        if (pos->kind() == QZ_ExprToken::Term) {
            const char* name = sys.Term(pos->index())->Name();  // "(3)"
            return name[0] == '(' ? std::atoi(name + 1) : -1;
        }
    return -1;
}

// "rule@node ..." of the recorded system, in equation order.
inline std::string OrderText(const QZ_EquationSystem& sys) {
    std::string out;
    for (std::size_t eq = 0; eq < sys.ExpressionCount(); ++eq) {
        if (!out.empty()) out += ' ';
        out += std::to_string(RuleOf(sys, eq)) + "@" + std::to_string(DefinedNode(sys, eq));
    }
    return out;
}

}  // namespace d1test
