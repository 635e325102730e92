// Test rig of the two-dimensional distribution: two real domains and a
// distribution made by their factories, given their settings as a user gives
// them, linked and driven through the host's passes in the simulator's order.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "distribution2d/distribution2d.h"
#include "domain/domain.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tests/domain_test_support.h"

namespace d2test {

using domaintest::DomainSettings;

struct DistSettings {
    std::optional<int> declaredX, declaredY;  // HIGHESTORDERXDERIVATIVE, HIGHESTORDERYDERIVATIVE
    std::optional<int> usedX, usedY;          // HIGHESTORDERXDERIVATIVEUSED, HIGHESTORDERYDERIVATIVEUSED
    std::vector<std::string> integrals;       // INTEGRALS, e.g. {"idx", "idy"}; none: the type's own
};

using domaintest::UserIntegrals;

// Two domains and a distribution over them, released when the rig goes.
class Rig {
public:
    Rig(const DomainSettings& xs, const DomainSettings& ys, const DistSettings& dd = {}) {
        x = domaintest::MakeDomain(xs, "X");
        y = domaintest::MakeDomain(ys, "Y");
        dist = DISTRIBUTION2DFactory();
        if (!dist) std::abort();
        dist->SetName("D");
        QZ_DISTRIBUTION2D& d = *dist;
        if (!d.XDOMAIN.Link(x) || !d.YDOMAIN.Link(y)) std::abort();
        qzhost::MakeDefaults(d);
        if (dd.declaredX) domaintest::UserInt(d.HIGHESTORDERXDERIVATIVE, *dd.declaredX);
        if (dd.declaredY) domaintest::UserInt(d.HIGHESTORDERYDERIVATIVE, *dd.declaredY);
        if (dd.usedX) domaintest::UserInt(d.HIGHESTORDERXDERIVATIVEUSED, *dd.usedX);
        if (dd.usedY) domaintest::UserInt(d.HIGHESTORDERYDERIVATIVEUSED, *dd.usedY);
        if (!dd.integrals.empty()) UserIntegrals(d.INTEGRALS, dd.integrals);
        d.SetDims();
        status = qzhost::RunAssignmentsToRest(d, 3, 7, 10, &runs, &settled);
    }
    ~Rig() {
        system.Clear();
        if (dist) dist->Release();
        if (y) y->Release();
        if (x) x->Release();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    qzhost::EquationPassResult Run() { return qzhost::RunEquationPasses(*dist, system); }

    QZ_DOMAIN* x = nullptr;
    QZ_DOMAIN* y = nullptr;
    QZ_DISTRIBUTION2D* dist = nullptr;
    long status = 0;  // of the assignment pass
    int runs = 0;
    bool settled = false;
    QZ_EquationSystem system;
};

}  // namespace d2test
