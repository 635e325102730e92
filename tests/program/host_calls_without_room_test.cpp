// The calls that a host program makes of the host, in a program whose
// operator new is the host allocator (this test program is built with the
// program's allocation operators), with no room left at all: the limit at
// what the process holds plus one byte. Each call meets a refusal and
// returns its failure status; no exception reaches the program. A SetDims
// refused so throws nothing either: the passes of its object fail until a
// SetDims with room binds the arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// The limit at what the process holds plus one byte while alive.
class NoRoom {
public:
    NoRoom() { qzhost::SetAllocationLimit(qzhost::GetAllocStats().liveBytes + 1); }
    ~NoRoom() { qzhost::SetAllocationLimit(0); }
    NoRoom(const NoRoom&) = delete;
    NoRoom& operator=(const NoRoom&) = delete;
};

// A distribution "D" over `axes` domains "X", "Y" and "Z" of the library's
// defaults, made through the factories with their default objects and
// linked; nothing is bound or laid out yet.
struct Distribution {
    qztool::OwnedModels models;  // the domains, then the distribution

    Distribution(qztool::ModelLibrary& library, int axes) {
        const char* const factories[] = {"DISTRIBUTION1DFactory", "DISTRIBUTION2DFactory", "DISTRIBUTION3DFactory"};
        const char* const names[] = {"X", "Y", "Z"};
        const char* const references[] = {"XDOMAIN", "YDOMAIN", "ZDOMAIN"};
        std::string error;
        for (int k = 0; k <= axes; ++k) {
            models.emplace_back(qztool::MakeModel(library, k < axes ? "DOMAINFactory" : factories[axes - 1], error));
            EXPECT_TRUE(models.back()) << error;
            if (!models.back()) return;
            models.back()->SetName(k < axes ? names[k] : "D");
            EXPECT_TRUE(qzhost::MakeDefaults(*models.back()));
        }
        for (int k = 0; k < axes; ++k) {
            auto* reference = dynamic_cast<QZ_ExternalBase*>(Dist().FindProperty(references[k]));
            EXPECT_TRUE(reference && reference->Link(models[static_cast<std::size_t>(k)].get()));
        }
    }
    QZ_ModelType& Dist() { return *models.back(); }
    QZ_ModelType& XDomain() { return *models.front(); }
    // SetDims and the assignments of every domain, then of the distribution:
    // the first status that fails, or that of the distribution's.
    long Assign() {
        for (const qztool::OwnedModel& m : models) {
            const long status = qzhost::RunAssignmentsToRest(*m, 0, 0, 10);
            if (status < 0 || m.get() == &Dist()) return status;
        }
        return -1;
    }
};

// The equations that a system recorded, each evaluated: its name, its group
// after the first equation's, the full names of its terms, and its residual
// and Jacobian row with every variable given a value from its place in the
// system (so two systems that hold the same equations of the same terms give
// the same lines).
std::vector<std::string> Evaluated(const QZ_EquationSystem& system) {
    for (std::size_t k = 0; k < system.TermCount(); ++k)
        if (QZ_VarParam* term = system.Term(static_cast<std::int64_t>(k)); term && term->IsVariable())
            term->SetNumericValue(1.0 + 0.25 * static_cast<double>(k % 37));
    std::vector<std::string> lines;
    std::vector<std::pair<std::int64_t, double>> row;
    for (std::size_t eq = 0; eq < system.ExpressionCount(); ++eq) {
        std::string line = std::string(system.Name(eq)) + " group +" +
                           std::to_string(system.Group(eq) - system.Group(0)) + ": " +
                           std::to_string(system.Residual(eq));
        system.JacobianRow(eq, row);
        for (const auto& [term, derivative] : row) {
            const QZ_VarParam* t = system.Term(term);
            line += " " + (t ? t->FullName() : std::string("?")) + "=" + std::to_string(derivative);
        }
        lines.push_back(line);
    }
    return lines;
}

// A SetDims refused for want of memory lets no exception out, and the passes
// of its object fail (the domain's assignments, or the distribution's and
// its equation passes) until a SetDims with room binds the arrays; then the
// objects make the equations of fresh ones. So for the distribution over
// one, two and three domains, and for the domain under it.
TEST(HostCallsWithoutRoom, SetDimsThrowsNothingAndItsObjectFailsUntilASetDimsWithRoom) {
    qztool::ModelLibrary library;
    std::string error;
    ASSERT_TRUE(library.Open(qztest::BinDir() + "/" + qztool::ModelLibrary::FileName(), error)) << error;
    const struct {
        int axes;
        bool domainRefused;  // the domain X's SetDims, else the distribution's
    } cases[] = {{1, false}, {2, false}, {3, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.axes) + (c.domainRefused ? " axes, the domain refused" : " axes"));
        std::vector<std::string> fresh;
        {
            Distribution model(library, c.axes);
            for (const qztool::OwnedModel& m : model.models) m->SetDims();
            qztool::OwnedSystem system;
            ASSERT_GE(model.Assign(), 0);
            const qzhost::EquationPassResult passes = qzhost::RunEquationPasses(model.Dist(), system);
            ASSERT_GT(passes.expression, 0);
            fresh = Evaluated(system);
        }

        Distribution model(library, c.axes);
        QZ_ModelType& refused = c.domainRefused ? model.XDomain() : model.Dist();
        for (const qztool::OwnedModel& m : model.models)
            if (m.get() != &refused) m->SetDims();
        const qzhost::AllocStats before = qzhost::GetAllocStats();
        bool thrown = false;
        {
            const NoRoom limit;
            try {
                refused.SetDims();
            } catch (...) {
                thrown = true;
            }
        }
        EXPECT_FALSE(thrown) << "SetDims let an exception out";
        EXPECT_GT(qzhost::GetAllocStats().refused, before.refused) << "SetDims met no refusal";
        // With room again, but no SetDims yet: every pass fails.
        qztool::OwnedSystem system;
        EXPECT_LT(model.Assign(), 0);
        if (!c.domainRefused) {
            EXPECT_LT(qzhost::RunEquationPasses(model.Dist(), system).structure, 0);
        }

        refused.SetDims();
        ASSERT_GE(model.Assign(), 0);
        const qzhost::EquationPassResult passes = qzhost::RunEquationPasses(model.Dist(), system);
        ASSERT_GT(passes.expression, 0);
        EXPECT_EQ(Evaluated(system), fresh);
    }
}

}  // namespace
