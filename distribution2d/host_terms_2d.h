// How the equation passes of the two-dimensional distribution reach the host
// objects: the term table from a rule term to the property it names and the
// views of both read modes.
#pragma once

#include "distribution2d/distribution2d.h"
#include "distribution2d/host_view_2d.h"
#include "distribution2d/rules_2d.h"
#include "domain/domain.h"
#include "equations/term_resolver.h"

namespace qz::d2 {

// A rule term names an element of VALUE's current array or of a derivative
// or integral array (x index first), or the ELEMENTLENGTH of a section of
// the x or y domain. Element accesses add a missing element, as the arrays'
// access does everywhere.
using Dist2D = QZ_DISTRIBUTION2D;
using qz::rules::Term;
inline constexpr std::size_t kArrayCount2D = static_cast<std::size_t>(Array2D::HY) + 1;
inline constexpr auto kTerms2D = qz::equations::make_term_table<Dist2D, Array2D, kArrayCount2D>({
    {Array2D::VALUE, [](Dist2D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(qz::CurrentObject(d.VALUE), t.idx[0], t.idx[1]); }},
    {Array2D::DDX, [](Dist2D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.DDX, t.idx[0], t.idx[1]); }},
    {Array2D::DDY, [](Dist2D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.DDY, t.idx[0], t.idx[1]); }},
    {Array2D::D2DX2, [](Dist2D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.D2DX2, t.idx[0], t.idx[1]); }},
    {Array2D::D2DY2, [](Dist2D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.D2DY2, t.idx[0], t.idx[1]); }},
    {Array2D::IDX, [](Dist2D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.IDX, t.idx[0], t.idx[1]); }},
    {Array2D::IDY, [](Dist2D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.IDY, t.idx[0], t.idx[1]); }},
    {Array2D::IDXDY, [](Dist2D& d, const Term& t) -> QZ_VarParam& { return qz::ElementAt(d.IDXDY, t.idx[0], t.idx[1]); }},
    {Array2D::HX,
     [](Dist2D& d, const Term& t) -> QZ_VarParam& {
         return qz::ElementAt(qz::CurrentObject(qz::LinkedObject(d.XDOMAIN).SECTION), t.idx[0]).ELEMENTLENGTH;
     }},
    {Array2D::HY,
     [](Dist2D& d, const Term& t) -> QZ_VarParam& {
         return qz::ElementAt(qz::CurrentObject(qz::LinkedObject(d.YDOMAIN).SECTION), t.idx[0]).ELEMENTLENGTH;
     }},
});

template <ReadMode Mode>
using View2DOf = HostView2D<Mode, QZ_DOMAIN, QZ_DISTRIBUTION2D>;

}  // namespace qz::d2
