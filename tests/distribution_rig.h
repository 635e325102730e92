// What the test rigs of the distributions over two and three axes share:
// the domains and the distribution they make, the assignment pass driven to
// rest, the recorded system of the equation passes, and the release of all
// of it when the rig goes.
#pragma once

#include <cstdlib>
#include <vector>

#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tests/domain_test_support.h"

namespace qztest {

template <class Distribution>
class DistributionRig {
public:
    ~DistributionRig() {
        system.Clear();
        if (dist) dist->Release();
        for (auto it = m_domains.rbegin(); it != m_domains.rend(); ++it) (*it)->Release();
    }
    DistributionRig(const DistributionRig&) = delete;
    DistributionRig& operator=(const DistributionRig&) = delete;

    qzhost::EquationPassResult Run() { return qzhost::RunEquationPasses(*dist, system); }

    Distribution* dist = nullptr;
    long status = 0;  // of the assignment pass
    int runs = 0;
    bool settled = false;
    QZ_EquationSystem system;

protected:
    DistributionRig() = default;

    // A domain of the rig, released with it (the last made first).
    QZ_DOMAIN* MakeAxis(const domaintest::DomainSettings& settings, const char* name) {
        QZ_DOMAIN* d = domaintest::MakeDomain(settings, name);
        if (d) m_domains.push_back(d);
        return d;
    }
    // The distribution "D", made by its factory.
    Distribution& MakeDistribution(Distribution* (*factory)()) {
        dist = factory();
        if (!dist) std::abort();
        dist->SetName("D");
        return *dist;
    }
    // Binds the arrays and runs the assignment pass to rest.
    void Settle() {
        dist->SetDims();
        status = qzhost::RunAssignmentsToRest(*dist, 3, 7, 10, &runs, &settled);
    }

private:
    std::vector<QZ_DOMAIN*> m_domains;
};

}  // namespace qztest
