// How the equation passes of the two-dimensional distribution reach the host
// objects: the resolver from a rule term to the property it names, and the
// test that the links the passes follow are set.
#pragma once

#include <cstdlib>

#include "distribution2d/distribution2d.h"
#include "distribution2d/host_view_2d.h"
#include "distribution2d/rules_2d.h"
#include "domain/domain.h"

namespace qz::d2 {

// The status a pass returns when it cannot run.
inline constexpr int kPassFailure = -1;

// XDOMAIN, YDOMAIN and VALUE all lead to an object.
inline bool LinksSet(const QZ_DISTRIBUTION2D& d) {
    return d.XDOMAIN.ExternalLink() != nullptr && d.YDOMAIN.ExternalLink() != nullptr &&
           d.VALUE.VirtualLink() != nullptr;
}

// Maps a rule term to the property it names: an element of VALUE's current
// array or of a derivative or integral array (x index first), or the
// ELEMENTLENGTH of a section of the x or y domain. Element accesses add a
// missing element, as the arrays' access does everywhere.
struct TermMap2D {
    QZ_DISTRIBUTION2D& d;
    QZ_DOMAIN& x;
    QZ_DOMAIN& y;
    QZ_VarParam& operator()(const qz::rules::Term& t) const {
        const int k1 = t.idx[0], k2 = t.idx[1];
        switch (static_cast<Array2D>(t.array)) {
            case Array2D::VALUE: return (*d.VALUE)(k1, k2);
            case Array2D::DDX: return d.DDX(k1, k2);
            case Array2D::DDY: return d.DDY(k1, k2);
            case Array2D::D2DX2: return d.D2DX2(k1, k2);
            case Array2D::D2DY2: return d.D2DY2(k1, k2);
            case Array2D::IDX: return d.IDX(k1, k2);
            case Array2D::IDY: return d.IDY(k1, k2);
            case Array2D::IDXDY: return d.IDXDY(k1, k2);
            case Array2D::HX: return (*x.SECTION)(k1).ELEMENTLENGTH;
            case Array2D::HY: return (*y.SECTION)(k1).ELEMENTLENGTH;
        }
        std::abort();  // the rule tables name no other array
    }
};

template <ReadMode Mode>
using View2DOf = HostView2D<Mode, QZ_DOMAIN, QZ_DISTRIBUTION2D>;

}  // namespace qz::d2
