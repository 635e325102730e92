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
// --y-section-spacing 2=0.1, ...). What is not given keeps the library's
// default.
#include "check/rule_check_2d.h"
#include "distribution2d/size_bound_2d.h"
#include "tools/axes_command.h"
#include "tools/command.h"

namespace {

const qztool::AxesCommand kDist2D{
    "dist2d",
    "xy",
    {"idx", "idy", "idxdy", "None"},
    &qz::d2::Catalogue,
    static_cast<std::uint8_t>(qz::d2::Array2D::HX),
    [](const qztool::ModelShape& shape) { return qz::d2::size_bound(qztool::ShapeView<qz::d2::Axis>(shape)); }};

const qztool::Registrar kRegistrar{"dist2d",
                                   "build a 2D distribution over two domains, summarise and check its equations",
                                   &qztool::RunAxes<kDist2D>};

}  // namespace
