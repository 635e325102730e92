// How the host drives an instance through its passes: default objects for
// its placeholders, SetDims, the assignment pass until the values stand
// still, and the two equation passes into an equation system.
//
// Each pass that these run meets a refused allocation with a status: one
// that the pass lets out is its failure status, -1, and no exception leaves
// them. A pass that fails while the host's allocator refused an allocation
// gives back, before it returns, the keys that the arrays added in it, with
// their slots and elements, and the elements they made in slots that held
// nothing (qz_array_growth.h): the objects hold about what they held before
// it, and the next run of sound values finds the room they had.
#pragma once
#include "host/qz_host_api.h"
#include "host/qz_container.h"
#include "host/qz_equations.h"

namespace qzhost {

// Makes the current object of every placeholder in the object's tree that has
// none (the type's default object), and of those objects in turn. False when a
// type made no default object.
QZ_HOST_API bool MakeDefaults(QZ_Container& root);

// Runs ExecuteAssignments(a, b) again until a run changes no value (every
// value ends the run as it began it), at most `maxRuns` times, and stops at
// the first run that returns a negative (failure) status. `runs` receives the
// number of runs; `settled` whether the last run changed nothing (never after
// a failed run). Returns the last run's status; -1, without a run, when the
// host has no room for the journal that tells whether a run changed a value.
QZ_HOST_API long RunAssignmentsToRest(QZ_Container& object, int a, int b, int maxRuns, int* runs = nullptr,
                          bool* settled = nullptr);

struct EquationPassResult {
    int structure = 0;   // what SetUpEquations returned
    int expression = 0;  // what JacPattern returned; 0 when it did not run, -1 without its cursors
    std::int64_t rowAdvance = 0;  // entries by which the row cursor moved
};

// Called with "structure pass" or "expression pass" as each pass begins.
using PassStarted = void (*)(const char* pass, void* context);

// Runs the structure pass, sizes the cursor arrays from its non-zeros, then
// runs the expression pass, recording both into `system`, which it clears
// first: each call records the model afresh, whatever the system held. (A
// model's own passes count on from what the system holds, so a system that
// kept an earlier run would number this one's equations after it, while its
// cursor arrays held this run's entries alone.) A structure pass
// that fails (a negative status) ends it there: the expression pass does not
// run; nor does it without memory for the cursor arrays (expression is -1,
// the failure status of a pass refused memory). `started`, when given, hears
// of each pass as it begins. `system` is the current one while the passes
// run, whichever way they end.
QZ_HOST_API EquationPassResult RunEquationPasses(QZ_ModelType& model, QZ_EquationSystem& system,
                                                 PassStarted started = nullptr, void* context = nullptr);

// The expression pass alone, into `system` whose cursors PrepareCursors has
// just made (and which is current): JacPattern from the cursors' start.
// Returns what JacPattern returned; `rowAdvance` receives the entries by
// which the row cursor moved.
QZ_HOST_API int RunExpressionPass(QZ_ModelType& model, QZ_EquationSystem& system, std::int64_t& rowAdvance);

}  // namespace qzhost
