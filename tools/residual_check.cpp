#include "tools/residual_check.h"

#include <cmath>
#include <cstring>

#include "host/qz_equations.h"
#include "host/qz_params.h"
#include "tools/domain_view.h"

namespace qztool {

namespace {

std::string FirstParameter(const QZ_EquationSystem& sys, bool elementLengths) {
    for (std::size_t k = 0; k < sys.TermCount(); ++k) {
        const QZ_VarParam* term = sys.Term(static_cast<std::int64_t>(k));
        if (!term || term->IsVariable()) continue;
        const double v = term->NumericValue();
        const bool elementLength = elementLengths && std::strcmp(term->Name(), "ELEMENTLENGTH") == 0;
        if (!std::isfinite(v) || (elementLength && !(v > 0))) return term->FullName() + " is " + FormatReal(v);
    }
    return std::string();
}

}  // namespace

std::string NonFiniteParameter(const QZ_EquationSystem& sys) { return FirstParameter(sys, false); }
std::string UnjudgeableParameter(const QZ_EquationSystem& sys) { return FirstParameter(sys, true); }

}  // namespace qztool
