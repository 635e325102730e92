// What the passes of every distribution (over one, two or three axes) test
// before they follow a link or use a group base, and the frame of the two
// equation passes around their walk:
//   - the assignment pass reads its domains: without all of them linked it
//     returns kUnlinkedReference after the base pass and sizes nothing;
//     after a SetDims that was refused it fails, sizing nothing;
//   - the structure pass returns a negative base result at once; with a
//     domain or VALUE's current object missing, or after a SetDims that was
//     refused, it fails and registers nothing;
//   - the expression pass returns a negative base result at once, so that no
//     equation gets a negative index; it fails, adding nothing, with a link
//     missing, after a SetDims that was refused, or without a structure pass
//     of the same object that stored the group base (an assignment from
//     another object leaves it without one, and so does the host's copy of
//     another's state through a placeholder, which the host tells of:
//     qzhost::TakeStateReplaced).
// A distribution has XDOMAIN and, where it has them, YDOMAIN and ZDOMAIN, a
// VALUE placeholder, the bookkeeping fields, m_equationsSetUp and
// m_arrayBinding.
#pragma once
#include <cstdint>

#include "framework/external.h"
#include "framework/refusal.h"
#include "host/qz_container.h"
#include "host/qz_links.h"

namespace qz::equations {

// The status of an equation pass that cannot run (the one failure status of
// the passes, that of a refused allocation too).
inline constexpr int kPassFailure = qz::kRefusedStatus;

inline bool Linked(const QZ_ExternalBase& reference) { return reference.ExternalLink() != nullptr; }
inline bool Linked(const QZ_VirtualBase& placeholder) { return placeholder.VirtualLink() != nullptr; }

// Every domain reference of the distribution leads to a domain.
template <class Dist>
bool DomainsLinked(const Dist& d) {
    bool linked = Linked(d.XDOMAIN);
    if constexpr (requires { d.YDOMAIN; }) linked = linked && Linked(d.YDOMAIN);
    if constexpr (requires { d.ZDOMAIN; }) linked = linked && Linked(d.ZDOMAIN);
    return linked;
}

// The domains and VALUE's current object, which the equation passes follow.
template <class Dist>
bool LinksSet(const Dist& d) {
    return DomainsLinked(d) && Linked(d.VALUE);
}

// What keeps the assignment pass from sizing anything: kUnlinkedReference
// without every domain, the failure status after a refused SetDims; 0 when
// it can run.
template <class Dist>
long AssignmentsBlocked(const Dist& d) {
    if (!DomainsLinked(d)) return qz::kUnlinkedReference;
    return d.m_arrayBinding.Incomplete() ? kPassFailure : 0;
}

// Whether the equation passes can follow the links and read the arrays.
template <class Dist>
bool ReadyForEquations(const Dist& d) {
    return LinksSet(d) && !d.m_arrayBinding.Incomplete();
}

// The structure pass on the base pass's result `n`: `walk(count)` registers
// the instances, counting them on in `count`, and returns false when the
// model was refused. Returns what the host's SetLocalEqnCount returns.
template <class Dist, class Walk>
int StructurePass(Dist& d, int n, Walk&& walk) {
    if (n < 0) return n;
    d.m_equationsSetUp = false;
    // Whatever state a copy through a placeholder gave it, the pass is its own.
    qzhost::TakeStateReplaced(d);
    if (!ReadyForEquations(d)) return kPassFailure;
    d.m_firstGroup = QZ_ModelType::m_stLastGroup;
    d.m_localEqnCount = 0;
    int count = n;
    // A model whose counts the host cannot hold in 32 bits is refused whole;
    // an element that cannot be made ends the pass: the host gets the failure
    // status and drops what the pass registered.
    if (!walk(count)) return qz::kRefusedStatus;
    d.m_localEqnCount = count - n;
    d.m_equationsSetUp = true;
    return d.SetLocalEqnCount(count);
}

// The expression pass on the base pass's result `r`, after the host's
// ResetExpressions and base pass: `walk(r)` adds the equations, counting on
// in `r`, and returns false when the model was refused. Returns the counter.
template <class Dist, class Walk>
int ExpressionPass(Dist& d, int r, std::int64_t*& rowCursor, Walk&& walk) {
    if (r < 0) return r;
    // The group base comes from a structure pass of this object, run since
    // its state was last another's.
    if (qzhost::TakeStateReplaced(d)) d.m_equationsSetUp = false;
    if (!ReadyForEquations(d) || !d.m_equationsSetUp) return kPassFailure;
    const std::int64_t* const start = rowCursor;
    const bool complete = walk(r);
    d.m_localJacCount = rowCursor - start;
    return complete ? r : qz::kRefusedStatus;
}

}  // namespace qz::equations
