// Test rig of the three-dimensional distribution: three real domains and a
// distribution made by their factories, given their settings as a user gives
// them, linked and driven through the host's passes in the simulator's order.
#pragma once

#include <array>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/polynomial.h"
#include "check/rule_check_3d.h"
#include "distribution3d/distribution3d.h"
#include "domain/domain.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tests/distribution_rig.h"
#include "tests/domain_test_support.h"
#include "tests/term_id.h"

namespace d3test {

using domaintest::DomainSettings;

struct DistSettings {
    std::optional<int> declaredX, declaredY, declaredZ;  // HIGHESTORDER<A>DERIVATIVE
    std::optional<int> usedX, usedY, usedZ;              // HIGHESTORDER<A>DERIVATIVEUSED
    std::vector<std::string> integrals;                  // INTEGRALS, e.g. {"idx", "idydz"}; none: the type's own
};

// Gives the distribution the settings the user gave.
inline void ApplyUserSettings(QZ_DISTRIBUTION3D& d, const DistSettings& dd) {
    const std::pair<const std::optional<int>*, QZ_INTEGERPARAMETER*> orders[] = {
        {&dd.declaredX, &d.HIGHESTORDERXDERIVATIVE},     {&dd.declaredY, &d.HIGHESTORDERYDERIVATIVE},
        {&dd.declaredZ, &d.HIGHESTORDERZDERIVATIVE},     {&dd.usedX, &d.HIGHESTORDERXDERIVATIVEUSED},
        {&dd.usedY, &d.HIGHESTORDERYDERIVATIVEUSED},     {&dd.usedZ, &d.HIGHESTORDERZDERIVATIVEUSED},
    };
    for (const auto& [given, property] : orders)
        if (*given) domaintest::UserInt(*property, **given);
    if (!dd.integrals.empty()) domaintest::UserIntegrals(d.INTEGRALS, dd.integrals);
}

// Three domains and a distribution over them, released when the rig goes.
class Rig : public qztest::DistributionRig<QZ_DISTRIBUTION3D> {
public:
    Rig(const DomainSettings& xs, const DomainSettings& ys, const DomainSettings& zs, const DistSettings& dd = {}) {
        x = MakeAxis(xs, "X");
        y = MakeAxis(ys, "Y");
        z = MakeAxis(zs, "Z");
        QZ_DISTRIBUTION3D& d = MakeDistribution(&DISTRIBUTION3DFactory);
        if (!d.XDOMAIN.Link(x) || !d.YDOMAIN.Link(y) || !d.ZDOMAIN.Link(z)) std::abort();
        qzhost::MakeDefaults(d);
        ApplyUserSettings(d, dd);
        Settle();
    }

    QZ_DOMAIN& domain(int axis) const { return axis == 0 ? *x : (axis == 1 ? *y : *z); }
    int End(int axis) const { return domain(axis).ENDNODE.v(); }
    double Loc(int axis, int n) const { return (*domain(axis).VALUE)(n).v(); }

    QZ_DOMAIN* x = nullptr;
    QZ_DOMAIN* y = nullptr;
    QZ_DOMAIN* z = nullptr;
};

// ---------------------------------------------------------------------------
// Recorded terms by array and indices.

using qztest::IdOf;
using qztest::TermId;

// ---------------------------------------------------------------------------
// Polynomial data: VALUE holds P(x) Q(y) R(z) at the nodes, the derivative
// arrays its exact partial derivatives, and each integral the integral over
// the node intervals that end at its node along its axes (zero on the first
// plane of each of them).

using qz::check::Polynomial;

inline void GiveValues(Rig& rig, const Polynomial (&f)[3]) {
    // per axis and node: value, first and second derivative, interval integral
    std::vector<std::array<double, 4>> at[3];
    for (int a = 0; a < 3; ++a) {
        const Polynomial d1 = f[a].Derivative(), d2 = d1.Derivative(), in = f[a].Primitive();
        for (int n = 0; n <= rig.End(a); ++n) {
            const double u = rig.Loc(a, n);
            at[a].push_back({f[a](u), d1(u), d2(u), n == 0 ? 0.0 : in(u) - in(rig.Loc(a, n - 1))});
        }
    }
    QZ_DISTRIBUTION3D& d = *rig.dist;
    enum { V, D1, D2, I };
    for (int i = 0; i <= rig.End(0); ++i)
        for (int j = 0; j <= rig.End(1); ++j)
            for (int k = 0; k <= rig.End(2); ++k) {
                auto p = [&](int ax, int ay, int az) { return at[0][i][ax] * at[1][j][ay] * at[2][k][az]; };
                (*d.VALUE)(i, j, k).SetNumericValue(p(V, V, V));
                d.DDX(i, j, k).SetNumericValue(p(D1, V, V));
                d.DDY(i, j, k).SetNumericValue(p(V, D1, V));
                d.DDZ(i, j, k).SetNumericValue(p(V, V, D1));
                d.D2DX2(i, j, k).SetNumericValue(p(D2, V, V));
                d.D2DY2(i, j, k).SetNumericValue(p(V, D2, V));
                d.D2DZ2(i, j, k).SetNumericValue(p(V, V, D2));
                d.IDX(i, j, k).SetNumericValue(p(I, V, V));
                d.IDY(i, j, k).SetNumericValue(p(V, I, V));
                d.IDZ(i, j, k).SetNumericValue(p(V, V, I));
                d.IDXDY(i, j, k).SetNumericValue(p(I, I, V));
                d.IDXDZ(i, j, k).SetNumericValue(p(I, V, I));
                d.IDYDZ(i, j, k).SetNumericValue(p(V, I, I));
                d.IDXDYDZ(i, j, k).SetNumericValue(p(I, I, I));
            }
}

inline const std::vector<std::string> kAllIntegrals = {"idx", "idy", "idz", "idxdy", "idxdz", "idydz", "idxdydz"};

}  // namespace d3test
