// Test rig of the two-dimensional distribution: two real domains and a
// distribution made by their factories, given their settings as a user gives
// them, linked and driven through the host's passes in the simulator's order;
// the recorded equations read back by array and indices; and the polynomial
// data in x and y with which the residuals are evaluated.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "distribution2d/distribution2d.h"
#include "domain/domain.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tests/distribution_rig.h"
#include "tests/domain_test_support.h"
#include "tests/term_id.h"
#include "tests/passes_in_step.h"
#include "check/polynomial.h"
#include "check/rule_check_2d.h"
#include "distribution2d/rules_2d.h"

namespace d2test {

using domaintest::DomainSettings;

struct DistSettings {
    std::optional<int> declaredX, declaredY;  // HIGHESTORDERXDERIVATIVE, HIGHESTORDERYDERIVATIVE
    std::optional<int> usedX, usedY;          // HIGHESTORDERXDERIVATIVEUSED, HIGHESTORDERYDERIVATIVEUSED
    std::vector<std::string> integrals;       // INTEGRALS, e.g. {"idx", "idy"}; none: the type's own
};

using domaintest::UserIntegrals;

// Two domains and a distribution over them, released when the rig goes.
class Rig : public qztest::DistributionRig<QZ_DISTRIBUTION2D> {
public:
    Rig(const DomainSettings& xs, const DomainSettings& ys, const DistSettings& dd = {}) {
        x = MakeAxis(xs, "X");
        y = MakeAxis(ys, "Y");
        QZ_DISTRIBUTION2D& d = MakeDistribution(&DISTRIBUTION2DFactory);
        if (!d.XDOMAIN.Link(x) || !d.YDOMAIN.Link(y)) std::abort();
        qzhost::MakeDefaults(d);
        if (dd.declaredX) domaintest::UserInt(d.HIGHESTORDERXDERIVATIVE, *dd.declaredX);
        if (dd.declaredY) domaintest::UserInt(d.HIGHESTORDERYDERIVATIVE, *dd.declaredY);
        if (dd.usedX) domaintest::UserInt(d.HIGHESTORDERXDERIVATIVEUSED, *dd.usedX);
        if (dd.usedY) domaintest::UserInt(d.HIGHESTORDERYDERIVATIVEUSED, *dd.usedY);
        if (!dd.integrals.empty()) UserIntegrals(d.INTEGRALS, dd.integrals);
        Settle();
    }

    int EndX() { return x->ENDNODE.v(); }
    int EndY() { return y->ENDNODE.v(); }
    double LocX(int i) { return (*x->VALUE)(i).v(); }
    double LocY(int j) { return (*y->VALUE)(j).v(); }

    QZ_DOMAIN* x = nullptr;
    QZ_DOMAIN* y = nullptr;
};

// ---------------------------------------------------------------------------
// Recorded terms by array and indices.

using qztest::IdOf;
using qztest::TermId;

using qztest::TermsOf;

using qz::d2::FactsOf;
using qz::d2::RuleFacts;

// ---------------------------------------------------------------------------
// Polynomial data: VALUE holds P(x) Q(y) at the nodes, the derivative arrays
// its exact partial derivatives, IDX(i, j) its integral along x over the node
// interval that ends at i, IDY along y, IDXDY over the cell that ends at
// (i, j); the integrals are zero on the first node line of their axis.
using qz::check::Polynomial;

inline void GiveValues(Rig& rig, const Polynomial& p, const Polynomial& q) {
    const Polynomial p1 = p.Derivative(), p2 = p1.Derivative(), pi = p.Primitive();
    const Polynomial q1 = q.Derivative(), q2 = q1.Derivative(), qi = q.Primitive();
    QZ_DISTRIBUTION2D& d = *rig.dist;
    const int ex = rig.EndX(), ey = rig.EndY();
    for (int i = 0; i <= ex; ++i) {
        const double x = rig.LocX(i);
        const double ix = i == 0 ? 0.0 : pi(x) - pi(rig.LocX(i - 1));
        for (int j = 0; j <= ey; ++j) {
            const double y = rig.LocY(j);
            const double iy = j == 0 ? 0.0 : qi(y) - qi(rig.LocY(j - 1));
            (*d.VALUE)(i, j).SetNumericValue(p(x) * q(y));
            d.DDX(i, j).SetNumericValue(p1(x) * q(y));
            d.DDY(i, j).SetNumericValue(p(x) * q1(y));
            d.D2DX2(i, j).SetNumericValue(p2(x) * q(y));
            d.D2DY2(i, j).SetNumericValue(p(x) * q2(y));
            d.IDX(i, j).SetNumericValue(ix * q(y));
            d.IDY(i, j).SetNumericValue(p(x) * iy);
            d.IDXDY(i, j).SetNumericValue(ix * iy);
        }
    }
}

}  // namespace d2test
