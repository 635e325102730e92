#include "host/qz_driver.h"

#include <new>

#include "host/qz_array_growth.h"
#include "host/qz_links.h"
#include "host/qz_object.h"

namespace qzhost {

namespace {
// The failure status of a pass refused memory, as the library's passes
// return it.
constexpr int kRefused = -1;

// Runs one pass: an allocation refused below it that the pass lets out ends
// it with the failure status, and a pass that fails while the host allocator
// refused an allocation gives back what the arrays grew in it before it
// returns (qz_array_growth.h).
template <class Pass>
auto RunPass(Pass&& pass) -> decltype(pass()) {
    ArrayGrowth growth;
    decltype(pass()) status = kRefused;
    try {
        status = pass();
    } catch (const std::bad_alloc&) {
        status = kRefused;
    }
    growth.Ended(status);
    return status;
}
}  // namespace

bool MakeDefaults(QZ_Container& root) {
    bool ok = true;
    for (int i = 0; i < root.PropertyCount(); ++i) {
        QZ_Containable* p = root.Property(i);
        if (auto* placeholder = dynamic_cast<QZ_VirtualBase*>(p)) {
            if (!placeholder->VirtualLink() && !placeholder->MakeDefaultCurrent()) ok = false;
            if (QZ_Type* current = placeholder->VirtualLink())
                if (QZ_Container* c = current->AsContainer()) ok = MakeDefaults(*c) && ok;
            continue;
        }
        if (QZ_Container* c = p->AsContainer(); c && c != &root) ok = MakeDefaults(*c) && ok;
    }
    return ok;
}

long RunAssignmentsToRest(QZ_Container& object, int a, int b, int maxRuns, int* runs, bool* settled) {
    long status = 0;
    int done = 0;
    bool still = false;
    // A run stands still when every value ends as it began; a statement
    // that replaces a value another one then puts back changes nothing.
    while (done < maxRuns && !still) {
        // Without room for its journal a run could not tell whether it
        // changed a value: it fails as a run refused memory does.
        if (!BeginValueJournal()) {
            status = kRefused;
            break;
        }
        try {
            status = RunPass([&] { return object.ExecuteAssignments(a, b); });
        } catch (...) {
            EndValueJournal();
            throw;
        }
        ++done;
        still = EndValueJournal() == 0 && status >= 0;
        if (status < 0) break;  // a failed run is not repeated
    }
    if (runs) *runs = done;
    if (settled) *settled = still;
    return status;
}

EquationPassResult RunEquationPasses(QZ_ModelType& model, QZ_EquationSystem& system, PassStarted started,
                                     void* context) {
    // The system is current while the passes run; an exception that leaves
    // them puts the previous one back too.
    struct Current {
        QZ_EquationSystem* previous;
        ~Current() { QZ_EquationSystem::SetCurrent(previous); }
    } const current{QZ_EquationSystem::Current()};
    QZ_EquationSystem::SetCurrent(&system);
    system.Clear();
    EquationPassResult result;
    if (started) started("structure pass", context);
    result.structure = RunPass([&] { return model.SetUpEquations(); });
    if (result.structure >= 0) {
        if (started) started("expression pass", context);
        // Without memory for the cursor arrays the expression pass has
        // nowhere to write: it fails without running.
        result.expression = system.PrepareCursors() ? RunExpressionPass(model, system, result.rowAdvance) : -1;
    }
    return result;
}

int RunExpressionPass(QZ_ModelType& model, QZ_EquationSystem& system, std::int64_t& rowAdvance) {
    std::int64_t* row = system.RowCursor();
    std::int64_t* col = system.ColCursor();
    std::int64_t* row0 = row;
    const int result = RunPass([&] { return model.JacPattern(row, col, nullptr); });
    rowAdvance = row - row0;
    return result;
}

}  // namespace qzhost
