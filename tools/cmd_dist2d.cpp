// `dist2d`: a two-dimensional distribution over two domains, all three made
// by the model library's factories, linked and run through the passes in the
// simulator's order; prints the equations per group and per rule, writes the
// whole equation system as JSON lines on request, and checks every residual
// on a polynomial in x and y.
//
//   qzhostprog dist2d --x-method CFD4 --x-sections 2 --y-method OCFE3 --y-hod 2
//                     --integrals idx,idy,idxdy --check 3
//
// Each axis takes every domain option with its letter in front (--x-method,
// --y-section-spacing 2=0.1, ...). Without arguments it runs a small default
// model with the check on a polynomial of degree 3.
#include "check/rule_check_2d.h"
#include "tools/axes_command.h"
#include "tools/command.h"

namespace {

void Defaults(qztool::AxesOptions& o) {
    qztool::DomainSettings& x = o.axes[0].domain;
    qztool::DomainSettings& y = o.axes[1].domain;
    x.method = "CFD4";
    x.sections = 2;
    x.highestOrder = 2;
    x.sectionLocation[2] = 0.3;
    y.method = "OCFE3";
    y.sections = 2;
    y.highestOrder = 2;
    o.integrals = "idx\"idy\"idxdy\"";
    o.checkDegree = 3;
}

const qztool::AxesCommand kDist2D{
    "dist2d",
    "xy",
    {"idx", "idy", "idxdy", "None"},
    "Without arguments: x CFD4 over two sections (section 2 at 0.3), y OCFE3 over two\n"
    "sections, HOD 2 on both, integrals idx, idy and idxdy, checked on degree 3.\n",
    &qz::d2::Catalogue,
    static_cast<std::uint8_t>(qz::d2::Array2D::HX),
    &Defaults};

const qztool::Registrar kRegistrar{"dist2d",
                                   "build a 2D distribution over two domains, summarise and check its equations",
                                   &qztool::RunAxes<kDist2D>};

}  // namespace
