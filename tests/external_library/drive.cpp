// A host program of its own: loads a model library by file name, makes its
// TRAYS type through the exported factory, runs the host runtime's passes on
// it and checks the equations by evaluating them. First of all it reads data
// that the model library shares, the domain's valid methods and defaults.
// Then it makes and runs the type again while the host allocator refuses
// memory, from the first allocation on to the last: every run must end in a
// failure status, never an exception out of the library, and leave nothing
// live. It also makes a distribution of the model library, drives it, gives
// its elements values and evaluates its equations, records it and TRAYS into
// one equation system, and links the type's reference PROFILE to it; and
// gives the type's parameter TRAYKIND a value outside its valid list and one
// in it.
//   qztrays_drive LIBRARY
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "distribution1d/distribution1d.h"
#include "domain/domain.h"
#include "framework/exported_wrappers.h"
#include "framework/parameter_types.h"
#include "host/qz_alloc.h"
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "host/qz_links.h"
#include "host/qz_matrix.h"
#include "host/qz_model_library.h"
#include "host/qz_platform.h"

namespace {

int failures = 0;

// The type of an exported <TYPE>Factory, found by name.
using Factory = QZ_Type* (*)();

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "qztrays_drive: %s\n", what.c_str());
    ++failures;
}

// The model library's shared data, read through its exported statics before
// anything has made a parameter: Object() builds the value on first use.
void ReadSharedData() {
    Check(QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALIDValue.guard.load() == 0, "the valid methods were built at load");
    const QZ_StrSetValue& methods = QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALIDValue.Object();
    Check(methods.Type() == QZ_SET_STRING && methods.Size() > 0 && std::strcmp(methods.String(0), "BFD1") == 0 &&
              (methods >= "OCFE3") != 0,
          "valid methods read " + methods.ToText());
    const QZ_Value& method = QZ_DISCRETIZATIONMETHODPARAM_DOMAIN::VALUEDefault.Object();
    Check(std::strcmp(method.TextValue(), "BFD1") == 0, "default method read " + method.ToText());
    const QZ_Value& sections = QZ_NUMSECTIONSPARAM_DOMAIN::LOWERDefault.Object();
    Check(sections.Kind() == QZ_ValueKind::Integer && sections.IntValue() == 1,
          "lower bound of the section count read " + sections.ToText());
}

// Makes a system current while it lives and puts the previous one back,
// whichever way the scope ends.
class CurrentSystem {
public:
    explicit CurrentSystem(QZ_EquationSystem& system) : m_previous(QZ_EquationSystem::Current()) {
        QZ_EquationSystem::SetCurrent(&system);
    }
    ~CurrentSystem() { QZ_EquationSystem::SetCurrent(m_previous); }
    CurrentSystem(const CurrentSystem&) = delete;
    CurrentSystem& operator=(const CurrentSystem&) = delete;

private:
    QZ_EquationSystem* m_previous;
};

// The two non-zeros of equation `eq`, the one whose derivative is 1 first;
// false (and a failed check) when it has another number of terms.
bool TwoTermRow(const QZ_EquationSystem& system, std::size_t eq, const char* what,
                std::vector<std::pair<std::int64_t, double>>& row) {
    row.clear();
    system.JacobianRow(eq, row);
    if (row.size() != 2) {
        Check(false, std::string(what) + " " + std::to_string(eq) + " has " + std::to_string(row.size()) + " terms");
        return false;
    }
    if (row[0].second != 1.0) std::swap(row[0], row[1]);
    return true;
}

// Drives one instance; false when a pass cannot go on.
bool Drive(QZ_ModelType& model) {
    Check(std::strcmp(model.QZ_DefaultDESCRIPTION(), "Model TRAYS\tV12") == 0, "wrong type id");
    Check(model.ContainerDerivesFrom("model genericmodel\tV12"), "TRAYS does not derive from GENERICMODEL");
    if (!qzhost::MakeDefaults(model)) {
        Check(false, "no default objects");
        return false;
    }
    model.SetDims();
    int runs = 0;
    bool settled = false;
    const long status = qzhost::RunAssignmentsToRest(model, 0, 0, 10, &runs, &settled);
    if (status < 0 || !settled) {
        Check(false, "assignments failed or did not settle (status " + std::to_string(status) + ")");
        return false;
    }

    QZ_EquationSystem system;
    const qzhost::EquationPassResult passes = qzhost::RunEquationPasses(model, system);
    Check(passes.structure == 12 && passes.expression == 12,
          "equation passes returned " + std::to_string(passes.structure) + " and " +
              std::to_string(passes.expression) + ", not 12 and 12");
    for (const std::string& problem : system.Problems()) Check(false, "equation system: " + problem);
    if (system.ExpressionCount() != 12) {
        Check(false, std::to_string(system.ExpressionCount()) + " equations instead of 12");
        return false;
    }

    // HOLDUP(s, t) - t * HOLDUPPERTRAY: d/dHOLDUP = 1, d/dHOLDUPPERTRAY = -t.
    std::multiset<int> trays;
    std::set<std::int64_t> holdups, perTray;
    std::vector<std::size_t> liquidEquations;
    for (std::size_t eq = 0; eq < system.ExpressionCount(); ++eq) {
        if (std::strcmp(system.Name(eq), "QZ_Eqn2") == 0) {
            liquidEquations.push_back(eq);
            continue;
        }
        Check(std::strcmp(system.Name(eq), "QZ_Eqn1") == 0, "equation name " + std::string(system.Name(eq)));
        std::vector<std::pair<std::int64_t, double>> row;
        if (!TwoTermRow(system, eq, "equation", row)) continue;
        const int tray = static_cast<int>(std::lround(-row[1].second));
        Check(row[0].second == 1.0 && -row[1].second == tray, "unexpected derivatives");
        trays.insert(tray);
        holdups.insert(row[0].first);
        perTray.insert(row[1].first);
        QZ_VarParam* holdup = system.Term(row[0].first);
        QZ_VarParam* holdupPerTray = system.Term(row[1].first);
        Check(holdupPerTray->NumericValue() == 2.5, "HOLDUPPERTRAY was not assigned 2.5");
        Check(system.Residual(eq) == holdup->NumericValue() - tray * 2.5, "residual before solving");
        holdup->SetNumericValue(tray * 2.5);
        Check(system.Residual(eq) == 0.0, "residual at the solution is not 0");
    }
    Check(trays == std::multiset<int>{1, 1, 2, 2, 3, 3}, "the equations do not cover trays 1 to 3 twice");
    Check(holdups.size() == 6, "the six equations do not hold six distinct HOLDUP elements");
    Check(perTray.size() == 1, "the equations do not share HOLDUPPERTRAY");

    // LIQUID(t, s, 1) - HOLDUP(s, t): d/dLIQUID = 1, d/dHOLDUP = -1, after the
    // HOLDUP equations, over the same six HOLDUP elements.
    Check(liquidEquations.size() == 6, std::to_string(liquidEquations.size()) + " LIQUID equations, not 6");
    std::set<std::int64_t> liquids, followed;
    for (std::size_t eq : liquidEquations) {
        std::vector<std::pair<std::int64_t, double>> row;
        if (!TwoTermRow(system, eq, "LIQUID equation", row)) continue;
        Check(row[0].second == 1.0 && row[1].second == -1.0, "unexpected LIQUID derivatives");
        liquids.insert(row[0].first);
        followed.insert(row[1].first);
        QZ_VarParam* liquid = system.Term(row[0].first);
        liquid->SetNumericValue(system.Term(row[1].first)->NumericValue());
        Check(system.Residual(eq) == 0.0, "LIQUID residual at the solution is not 0");
    }
    Check(liquids.size() == 6, "the LIQUID equations do not hold six distinct LIQUID elements");
    Check(followed == holdups, "the LIQUID equations do not follow the six HOLDUP elements");

    // The array made one element per (species, tray) through its own lookup.
    QZ_Containable* property = model.FindProperty("HOLDUP");
    const auto* holdup = property ? dynamic_cast<const QZ_Matrix*>(property) : nullptr;
    if (!holdup) {
        Check(false, "no HOLDUP array");
        return false;
    }
    int made = 0;
    for (int i = 0; i < holdup->ElementVector().Elements(); ++i) made += holdup->ElementVector().At(i) ? 1 : 0;
    Check(made == 6, "HOLDUP holds " + std::to_string(made) + " elements, not 6");
    Check(holdup->KeyCount() == 2 && holdup->KeySet(0).Size() == 2 && holdup->KeySet(1).Size() == 3,
          "HOLDUP's key sets are not 2 species by 3 trays");
    property = model.FindProperty("LIQUID");
    const auto* liquid = property ? dynamic_cast<const QZ_Matrix*>(property) : nullptr;
    Check(liquid && liquid->KeyCount() == 3 && liquid->KeySet(0).Size() == 3 && liquid->KeySet(1).Size() == 2 &&
              liquid->KeySet(2).Size() == 1,
          "LIQUID's key sets are not 3 trays by 2 species by 1 stage");

    // The reference to a domain, unlinked, names the domain's type.
    property = model.FindProperty("COLUMN");
    auto* column = property ? dynamic_cast<QZ_ExternalBase*>(property) : nullptr;
    Check(column && !column->ExternalLink() && std::strcmp(column->ExternalTypeName(), "Model DOMAIN\tV12") == 0,
          "COLUMN is not an unlinked reference to a DOMAIN");
    return true;
}

// TRAYKIND, a parameter with a valid list of the type's own: a value that
// the user gives outside the list is refused (a negative status) and the
// parameter keeps its value; one in the list is taken, in any letter case,
// and kept as the list writes it.
void CheckTrayKind(QZ_ModelType& model) {
    QZ_Containable* property = model.FindProperty("TRAYKIND");
    auto* kind = property ? dynamic_cast<QZ_VarParam*>(property) : nullptr;
    if (!kind) {
        Check(false, "no TRAYKIND parameter");
        return;
    }
    Check(std::strcmp(kind->CurrentValue().TextValue(), "Sieve") == 0, "TRAYKIND's default is not Sieve");
    Check(kind->SetUserValue(QZ_Value("Packed", 0u)) < 0, "TRAYKIND took Packed, which its list does not hold");
    Check(std::strcmp(kind->CurrentValue().TextValue(), "Sieve") == 0, "a refused value changed TRAYKIND");
    Check(kind->SetUserValue(QZ_Value("valve", 0u)) == 0, "TRAYKIND refused valve");
    Check(std::strcmp(kind->CurrentValue().TextValue(), "Valve") == 0, "TRAYKIND did not keep valve as Valve");
}

// An instance that the factory made, released whichever way its run ends.
struct Instance {
    QZ_Type* object;
    ~Instance() {
        if (object) object->Release();
    }
};

// How a run ended: every step succeeded; a step reported a failure (the
// factory made nothing, a type made no default object, or a pass returned a
// negative status); or it failed without a failure status (the assignments
// did not settle).
enum class RunEnd { Succeeded, FailureStatus, Unsettled };

// Makes the type and runs what a simulator runs: default objects, SetDims,
// the assignments, then the two equation passes, or with `expressionAlone`
// the expression pass without the structure pass, so that it meets array
// elements not made yet: after a structure pass every element is made, and
// an expression pass that ignored a refused one would go unseen. Stops at the
// first step that reports a failure.
RunEnd MakeAndRun(Factory factory, bool expressionAlone) {
    const Instance instance{factory()};
    auto* model = instance.object ? dynamic_cast<QZ_ModelType*>(instance.object) : nullptr;
    if (!model || !qzhost::MakeDefaults(*model)) return RunEnd::FailureStatus;
    model->SetDims();
    bool settled = false;
    if (qzhost::RunAssignmentsToRest(*model, 0, 0, 10, nullptr, &settled) < 0) return RunEnd::FailureStatus;
    if (!settled) return RunEnd::Unsettled;
    QZ_EquationSystem system;
    if (!expressionAlone) {
        const qzhost::EquationPassResult passes = qzhost::RunEquationPasses(*model, system);
        return passes.structure < 0 || passes.expression < 0 ? RunEnd::FailureStatus : RunEnd::Succeeded;
    }
    const CurrentSystem current(system);  // while the pass runs, whichever way it ends
    system.PrepareCursors(64);
    std::int64_t rowAdvance = 0;
    return qzhost::RunExpressionPass(*model, system, rowAdvance) < 0 ? RunEnd::FailureStatus : RunEnd::Succeeded;
}

// Runs MakeAndRun with k allocations let through, for every k from 0 to the
// number that a whole run takes. A run that was refused memory must end in a
// failure status (not merely fail: a host knows of a failure only by its
// status), one that was not must succeed, and no exception may leave the
// library; after each run nothing it allocated is left live. Returns the
// number of allocations of a whole run.
std::uint64_t SweepRefusals(Factory factory, bool expressionAlone) {
    const std::string run = expressionAlone ? "run with the expression pass alone" : "run";
    qzhost::AllocStats before = qzhost::GetAllocStats();
    const RunEnd whole = MakeAndRun(factory, expressionAlone);
    const std::uint64_t needed = qzhost::GetAllocStats().allocations - before.allocations;
    Check(whole == RunEnd::Succeeded, "a " + run + " failed with memory available");
    for (std::uint64_t k = 0; k <= needed; ++k) {
        const std::string at = " (" + run + ", " + std::to_string(k) + " of " + std::to_string(needed) +
                               " allocations let through)";
        before = qzhost::GetAllocStats();
        RunEnd end = RunEnd::Succeeded;
        try {
            const qzhost::AllocationFailure refuse(static_cast<long>(k));
            end = MakeAndRun(factory, expressionAlone);
        } catch (const std::exception& e) {
            Check(false, std::string("an exception left the library: ") + e.what() + at);
            return needed;
        }
        const qzhost::AllocStats after = qzhost::GetAllocStats();
        if (after.refused > before.refused)
            Check(end == RunEnd::FailureStatus,
                  (end == RunEnd::Succeeded ? "a refused allocation was reported as success"
                                            : "a refused allocation ended the run without a failure status") + at);
        else
            Check(end == RunEnd::Succeeded, "the run failed" + at);
        Check(after.live() == before.live(), std::to_string(after.live() - before.live()) + " objects left live" + at);
    }
    return needed;
}

// Records several models into one equation system, as a host records the
// models of one flowsheet: the system current and cleared once, the
// structure pass of every model, the cursor arrays sized from all of their
// non-zeros, then the expression pass of every model in the same order,
// through the same cursors. Each model's passes number its equations on
// from what the system holds. Returns the number of equations, or the
// failure status of the first pass that failed.
int RecordModels(std::initializer_list<QZ_ModelType*> models, QZ_EquationSystem& system) {
    const CurrentSystem current(system);
    system.Clear();
    for (QZ_ModelType* model : models)
        if (const int status = model->SetUpEquations(); status < 0) return status;
    if (!system.PrepareCursors()) return -1;  // no memory for the cursor arrays
    std::int64_t* rowCursor = system.RowCursor();
    std::int64_t* colCursor = system.ColCursor();
    int count = 0;
    for (QZ_ModelType* model : models)
        if ((count = model->JacPattern(rowCursor, colCursor, nullptr)) < 0) return count;
    return count;
}

// The model library's distribution over one domain, made through its
// factories and driven from here as a simulator drives it: a domain of length
// 1 in node intervals of 0.25 (BFD1, nodes 0 to 4), the distribution over it,
// their passes; then values that a solver would give (VALUE(i) = 1 + 3x at
// node i, DDX(i) = 3), for which each of its five equations has residual 0.
// Then the distribution and TRAYS (driven and solved by Drive) in one
// system. TRAYS's reference PROFILE takes the distribution and refuses the
// domain.
void DriveDistribution(QZ_ModelType& trays) {
    QZ_DOMAIN* const domain = DOMAINFactory();
    QZ_DISTRIBUTION1D* const dist = domain ? DISTRIBUTION1DFactory() : nullptr;
    if (!dist) {
        Check(false, "the model library's factories made no domain or distribution");
        if (domain) domain->Release();
        return;
    }
    qzhost::MakeDefaults(*domain);
    Check(qz::CurrentObject(domain->LENGTH).SetUserValue(QZ_Value(1.0, 0u)) >= 0 &&
              qz::CurrentObject(domain->SPACINGPREFERENCE).SetUserValue(QZ_Value(0.25, 0u)) >= 0,
          "the domain refused its settings");
    domain->SetDims();
    qzhost::RunAssignmentsToRest(*domain, 0, 0, 10);
    Check(dist->XDOMAIN.Link(domain), "cannot link XDOMAIN");
    qzhost::MakeDefaults(*dist);
    dist->SetDims();
    qzhost::RunAssignmentsToRest(*dist, 0, 0, 10);

    QZ_EquationSystem system;
    for (int run = 1; run <= 2; ++run) {  // each run records the distribution afresh
        const qzhost::EquationPassResult passes = qzhost::RunEquationPasses(*dist, system);
        Check(passes.structure == 5 && passes.expression == 5 && system.ExpressionCount() == 5,
              "run " + std::to_string(run) + " of the distribution's passes: " +
                  std::to_string(system.ExpressionCount()) + " equations, not 5");
    }

    // The node locations are the domain's VALUE, the node values the
    // distribution's: each a placeholder whose current object is the array.
    auto& locations = qz::CurrentObject(domain->VALUE);
    auto& values = qz::CurrentObject(dist->VALUE);
    std::set<const QZ_VarParam*> derivatives;
    for (int i = 0; i <= 4; ++i) {
        const double x = qz::ElementAt(locations, i).NumericValue();
        qz::ElementAt(values, i).SetNumericValue(1.0 + 3.0 * x);
        qz::ElementAt(dist->DDX, i).SetNumericValue(3.0);
        derivatives.insert(&qz::ElementAt(dist->DDX, i));
    }
    std::set<const QZ_VarParam*> defined;
    std::vector<std::pair<std::int64_t, double>> row;
    for (std::size_t eq = 0; eq < system.ExpressionCount(); ++eq) {
        const std::string where = std::string(system.Name(eq)) + " (group " + std::to_string(system.Group(eq)) + ")";
        Check(std::strncmp(system.Name(eq), "QZ_Eqn", 6) == 0 && system.Group(eq) > dist->m_firstGroup,
              "distribution equation " + where);
        Check(std::fabs(system.Residual(eq)) < 1e-12, "the residual of " + where + " is not 0");
        system.JacobianRow(eq, row);
        for (const auto& [term, derivative] : row)
            if (derivatives.count(system.Term(term)) && derivative != 0.0) defined.insert(system.Term(term));
    }
    Check(defined == derivatives, "the distribution's equations do not define DDX(0) to DDX(4)");

    // The distribution's five equations, then TRAYS's twelve, numbered and
    // grouped on from them. Both models name theirs QZ_Eqn<n>, and each
    // names some QZ_Eqn2.
    const int recorded = RecordModels({dist, &trays}, system);
    Check(recorded == 17 && system.ExpressionCount() == 17 && system.Problems().empty(),
          "the distribution and TRAYS recorded " + std::to_string(recorded) + " equations together, not 17");
    for (std::size_t eq = 0; eq < system.ExpressionCount(); ++eq) {
        const bool trayEquation = std::strcmp(system.Name(eq), "QZ_Eqn1") == 0 ||
                                  std::strcmp(system.Name(eq), "QZ_Eqn2") == 0;
        const bool inPlace = eq < 5 ? system.Group(eq) > dist->m_firstGroup
                                    : trayEquation && system.Group(eq) > system.Group(4);
        Check(inPlace && std::fabs(system.Residual(eq)) < 1e-12,
              "equation " + std::to_string(eq) + " of the two models, " + system.Name(eq));
    }
    Check(!system.Rows().empty() && system.Rows().front() == 0 && system.Rows().back() == 16,
          "the row entries of the two models do not run from equation 0 to 16");
    // The unknowns are the variables among the terms, the others parameters:
    // 22 and 2 (ELEMENTLENGTH and HOLDUPPERTRAY). The distribution defines
    // its derivatives, never VALUE: its five node values wait for the rows of
    // a model that reads it.
    int variables = 0, parameters = 0;
    for (std::size_t k = 0; k < system.TermCount(); ++k) {
        const QZ_VarParam* term = system.Term(static_cast<std::int64_t>(k));
        if (term) ++(term->IsVariable() ? variables : parameters);
    }
    Check(variables == 22 && parameters == 2,
          std::to_string(variables) + " variables and " + std::to_string(parameters) + " parameters, not 22 and 2");

    QZ_Containable* property = trays.FindProperty("PROFILE");
    auto* profile = property ? dynamic_cast<QZ_ExternalBase*>(property) : nullptr;
    Check(profile && std::strcmp(profile->ExternalTypeName(), "Model DISTRIBUTION1D\tV12") == 0 &&
              !profile->Link(domain) && profile->Link(dist) && profile->ExternalLink() == dist,
          "PROFILE is not a reference to a DISTRIBUTION1D");
    if (profile) profile->Unlink();
    dist->Release();
    domain->Release();
}

// The library's own call site of the model library's interpolation procedure
// (interpolate_site.cpp).
void CheckInterpolateSite(void* library) {
    using SiteCheck = const char* (*)();
    auto check = reinterpret_cast<SiteCheck>(qzhost::FindSymbol(library, "TRAYSInterpolateCheck"));
    const char* failed = check ? check() : "TRAYSInterpolateCheck not exported";
    if (failed) Check(false, std::string("interpolation call site: ") + failed);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qztrays_drive LIBRARY\n");
        return 2;
    }
    ReadSharedData();
    std::string error;
    void* library = qzhost::OpenModelLibrary(argv[1], error);
    if (!library) {
        std::fprintf(stderr, "qztrays_drive: cannot load %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    for (const char* name : {"TRAYSPropertyInfo", "_CompatibilityTRAYS", "_JacDataTRAYS"})
        Check(qzhost::FindSymbol(library, name) != nullptr, std::string("not exported: ") + name);
    auto factory = reinterpret_cast<Factory>(qzhost::FindSymbol(library, "TRAYSFactory"));
    QZ_Type* object = factory ? factory() : nullptr;
    auto* model = object ? dynamic_cast<QZ_ModelType*>(object) : nullptr;
    if (!model) {
        Check(false, "TRAYSFactory missing or gave no model");
    } else {
        Drive(*model);
        DriveDistribution(*model);
        CheckTrayKind(*model);
    }
    if (object) object->Release();
    std::uint64_t allocations = 0;
    if (factory) {
        allocations = SweepRefusals(factory, false);
        SweepRefusals(factory, true);
    }
    CheckInterpolateSite(library);
    qzhost::CloseLibrary(library);
    if (failures) return 1;
    std::printf("qztrays_drive: TRAYS from %s: 12 equations over HOLDUP(species, tray) and LIQUID(tray, species, "
                "stage), a failure status for each of its %llu allocations refused, all checks passed\n",
                argv[1], static_cast<unsigned long long>(allocations));
    return 0;
}
