/*
 * Runs the structure pass and, only when its result is non-negative, prepares the system's cursors
 * and runs the expression pass, naming each as a progress stage; the system is current throughout,
 * and whatever was current before is restored on any return or exception.
 */
#include "tools/staged_passes.h"

namespace qztool {
namespace {

// `system` is the current one while alive.
class CurrentSystem {
public:
    explicit CurrentSystem(QZ_EquationSystem& system) : m_previous(QZ_EquationSystem::Current()) {
        QZ_EquationSystem::SetCurrent(&system);
    }
    ~CurrentSystem() { QZ_EquationSystem::SetCurrent(m_previous); }
    // Copying is deleted so that only one object restores the previous system.
    CurrentSystem(const CurrentSystem&) = delete;
    CurrentSystem& operator=(const CurrentSystem&) = delete;

private:
    QZ_EquationSystem* m_previous;
};

}  // namespace

qzhost::EquationPassResult RunStagedPasses(QZ_ModelType& model, QZ_EquationSystem& system, Progress& progress) {
    qzhost::EquationPassResult result;
    const CurrentSystem current(system);
    progress.Stage("structure pass");
    result.structure = model.SetUpEquations();
    if (result.structure >= 0) {
        progress.Stage("expression pass");
        system.PrepareCursors();
        result.expression = qzhost::RunExpressionPass(model, system, result.rowAdvance);
    }
    return result;
}

}  // namespace qztool
