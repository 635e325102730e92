// Test rig of the three-dimensional distribution: three real domains and a
// distribution made by their factories, given their settings as a user gives
// them, linked and driven through the host's passes in the simulator's order.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "distribution3d/distribution3d.h"
#include "domain/domain.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tests/domain_test_support.h"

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
class Rig {
public:
    Rig(const DomainSettings& xs, const DomainSettings& ys, const DomainSettings& zs, const DistSettings& dd = {}) {
        x = domaintest::MakeDomain(xs, "X");
        y = domaintest::MakeDomain(ys, "Y");
        z = domaintest::MakeDomain(zs, "Z");
        dist = DISTRIBUTION3DFactory();
        if (!dist) std::abort();
        dist->SetName("D");
        QZ_DISTRIBUTION3D& d = *dist;
        if (!d.XDOMAIN.Link(x) || !d.YDOMAIN.Link(y) || !d.ZDOMAIN.Link(z)) std::abort();
        qzhost::MakeDefaults(d);
        ApplyUserSettings(d, dd);
        d.SetDims();
        status = qzhost::RunAssignmentsToRest(d, 3, 7, 10, &runs, &settled);
    }
    ~Rig() {
        system.Clear();
        if (dist) dist->Release();
        for (QZ_DOMAIN* domain : {z, y, x})
            if (domain) domain->Release();
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    qzhost::EquationPassResult Run() { return qzhost::RunEquationPasses(*dist, system); }

    QZ_DOMAIN* x = nullptr;
    QZ_DOMAIN* y = nullptr;
    QZ_DOMAIN* z = nullptr;
    QZ_DISTRIBUTION3D* dist = nullptr;
    long status = 0;  // of the assignment pass
    int runs = 0;
    bool settled = false;
    QZ_EquationSystem system;
};

}  // namespace d3test
