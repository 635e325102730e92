// Node sets that the distributions build from a domain's values for their
// index sets and loops.
#pragma once
#include <climits>

#include "host/qz_value.h"

namespace qz::nodes {

// {0}: the host's one-member set from the range whose upper end is the
// smallest int.
inline QZ_IntSetValue Zero() { return QZ_IntSetValue(0, INT_MIN); }

// {0} + (I + end): the interior nodes of one axis with both of its ends.
inline QZ_IntSetValue WithEnds(const QZ_SetValue& interior, int end) {
    QZ_IntSetValue nodes(interior);
    nodes += end;
    QZ_IntSetValue all = Zero();
    all += nodes;
    return all;
}

}  // namespace qz::nodes
