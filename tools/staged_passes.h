// Both equation passes of a distribution into one system, as the host runs
// them (qzhost::RunEquationPasses), each shown as a stage of the run.
#pragma once
#include "host/qz_container.h"
#include "host/qz_driver.h"
#include "host/qz_equations.h"
#include "tools/progress.h"

namespace qztool {

qzhost::EquationPassResult RunStagedPasses(QZ_ModelType& model, QZ_EquationSystem& system, Progress& progress);

}  // namespace qztool
