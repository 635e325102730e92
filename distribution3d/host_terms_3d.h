// How the equation passes of the three-dimensional distribution reach the
// host objects: the term table from a rule term to the property it names
// and the views of both read modes.
#pragma once

#include "distribution3d/distribution3d.h"
#include "distribution3d/host_view_3d.h"
#include "distribution3d/rules_3d.h"
#include "domain/domain.h"
#include "equations/term_resolver.h"

namespace qz::d3 {

// A rule term names an element of VALUE's current array or of a derivative
// or integral array (indices x, y, z), or the ELEMENTLENGTH of a section of
// one of the domains. Element accesses add a missing element, as the
// arrays' access does everywhere.
using Dist3D = QZ_DISTRIBUTION3D;
using qz::rules::Term;
inline constexpr std::size_t kArrayCount3D = static_cast<std::size_t>(Array3D::HZ) + 1;
#define QZ_D3_ELEMENT(ARRAY, ACCESS)                                                                        \
    {                                                                                                       \
        Array3D::ARRAY, [](Dist3D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(ACCESS, t.idx[0], t.idx[1], t.idx[2]); } \
    }
#define QZ_D3_LENGTH(ARRAY, DOMAIN)                                                                          \
    {                                                                                                        \
        Array3D::ARRAY, [](Dist3D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(qz::CurrentObject(qz::LinkedObject(d.DOMAIN).SECTION), t.idx[0]).ELEMENTLENGTH; } \
    }
inline constexpr auto kTerms3D = qz::equations::make_term_table<Dist3D, Array3D, kArrayCount3D>({
    QZ_D3_ELEMENT(VALUE, qz::CurrentObject(d.VALUE)), QZ_D3_ELEMENT(DDX, d.DDX),       QZ_D3_ELEMENT(DDY, d.DDY),
    QZ_D3_ELEMENT(DDZ, d.DDZ),       QZ_D3_ELEMENT(D2DX2, d.D2DX2),   QZ_D3_ELEMENT(D2DY2, d.D2DY2),
    QZ_D3_ELEMENT(D2DZ2, d.D2DZ2),   QZ_D3_ELEMENT(IDX, d.IDX),       QZ_D3_ELEMENT(IDY, d.IDY),
    QZ_D3_ELEMENT(IDZ, d.IDZ),       QZ_D3_ELEMENT(IDXDY, d.IDXDY),   QZ_D3_ELEMENT(IDXDZ, d.IDXDZ),
    QZ_D3_ELEMENT(IDYDZ, d.IDYDZ),   QZ_D3_ELEMENT(IDXDYDZ, d.IDXDYDZ), QZ_D3_LENGTH(HX, XDOMAIN),
    QZ_D3_LENGTH(HY, YDOMAIN),       QZ_D3_LENGTH(HZ, ZDOMAIN),
});
#undef QZ_D3_ELEMENT
#undef QZ_D3_LENGTH

template <ReadMode Mode>
using View3DOf = HostView3D<Mode, QZ_DOMAIN, QZ_DISTRIBUTION3D>;

}  // namespace qz::d3
