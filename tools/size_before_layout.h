// The size of a one-dimensional model from its settings alone, before its
// domain is laid out, for a refusal that comes before the layout: no less
// than the size line of the model once laid out (model_size.h) shows.
#pragma once
#include <string>

#include "tools/model_size.h"

namespace qztool {

// `nodes`: the nodes the domain's settings ask for, as PrepareDomain counts
// them (each section's length over its spacing and four more), in `sections`
// sections; `method`: the domain's discretization method; `declared` and
// `used`: the distribution's derivative orders; `integral`: whether it has
// its integral.
ModelSize SizeBeforeLayout(double nodes, int sections, const std::string& method, int declared, int used,
                           bool integral);

}  // namespace qztool
