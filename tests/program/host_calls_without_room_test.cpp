// The calls that a host program makes of the host, in a program whose
// operator new is the host allocator (this test program is built with the
// program's allocation operators), with no room left at all: the limit at
// what the process holds plus one byte. Each call meets a refusal and
// returns its failure status; no exception reaches the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/qz_alloc.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_links.h"
#include "host/qz_params.h"
#include "tests/host_program_support.h"
#include "tools/equation_report.h"
#include "tools/model_library.h"
#include "tools/owned_model.h"

namespace {

TEST(HostCallsWithoutRoom, ReturnTheFailureStatusAndThrowNothing) {
    qztool::ModelLibrary library;
    std::string error;
    ASSERT_TRUE(library.Open(qztest::BinDir() + "/" + qztool::ModelLibrary::FileName(), error)) << error;
    const qztool::OwnedModel domain{qztool::MakeModel(library, "DOMAINFactory", error)};
    ASSERT_TRUE(domain) << error;
    const qztool::OwnedModel dist{qztool::MakeModel(library, "DISTRIBUTION1DFactory", error)};
    ASSERT_TRUE(dist) << error;
    ASSERT_TRUE(qzhost::MakeDefaults(*domain));
    ASSERT_TRUE(qzhost::MakeDefaults(*dist));
    auto* xdomain = dynamic_cast<QZ_ExternalBase*>(dist->FindProperty("XDOMAIN"));
    ASSERT_TRUE(xdomain && xdomain->Link(domain.get()));
    domain->SetDims();
    dist->SetDims();
    auto* integrals = dynamic_cast<QZ_VarParamProp*>(dist->FindProperty("INTEGRALS"));
    ASSERT_NE(integrals, nullptr);

    // The objects laid out with room, as a host program runs them first; and
    // what each call is given, made before the limit.
    ASSERT_GE(qzhost::RunAssignmentsToRest(*domain, 0, 0, 10), 0);
    ASSERT_GE(qzhost::RunAssignmentsToRest(*dist, 0, 0, 10), 0);
    // The structure pass alone, as a host program that records several
    // models runs it before it makes the cursor arrays; and a system that
    // has recorded nothing yet.
    qztool::OwnedSystem recorded, fresh;
    QZ_EquationSystem::SetCurrent(&recorded);
    recorded.Clear();
    const int structure = dist->SetUpEquations();
    QZ_EquationSystem::SetCurrent(nullptr);
    ASSERT_GT(structure, 0);
    const QZ_Value idx(QZ_StrSetValue("idx\""), 0u);

    const struct {
        const char* name;
        std::function<long()> call;
    } calls[] = {
        {"SetUserValue", [&] { return static_cast<long>(integrals->SetUserValue(idx)); }},
        {"RunAssignmentsToRest", [&] { return qzhost::RunAssignmentsToRest(*dist, 0, 0, 10); }},
        {"RunEquationPasses",
         [&] {
             const qzhost::EquationPassResult r = qzhost::RunEquationPasses(*dist, fresh);
             return static_cast<long>(r.structure < 0 ? r.structure : r.expression);
         }},
        {"PrepareCursors", [&] { return recorded.PrepareCursors() ? 0L : -1L; }},
    };
    for (const auto& c : calls) {
        const qzhost::AllocStats before = qzhost::GetAllocStats();
        qzhost::SetAllocationLimit(before.liveBytes + 1);
        long status = 0;
        bool thrown = false;
        try {
            status = c.call();
        } catch (...) {
            thrown = true;
        }
        qzhost::SetAllocationLimit(0);
        EXPECT_FALSE(thrown) << c.name << " let an exception out";
        EXPECT_GT(qzhost::GetAllocStats().refused, before.refused) << c.name << " met no refusal";
        EXPECT_LT(status, 0) << c.name;
    }
}

}  // namespace
