// `dist3d`: a three-dimensional distribution over three domains, all four
// made by the model library's factories, linked and run through the passes in
// the simulator's order; prints the equations per group and per rule, writes
// the whole equation system as JSON lines on request, and checks every
// residual on a polynomial in x, y and z.
//
//   qzhostprog dist3d --x-method CFD4 --y-method OCFE3 --z-method BFD2 --z-sections 2
//                     --integrals idx,idy,idz,idxdy,idxdz,idydz,idxdydz --check 2
//
// Each axis takes every domain option with its letter in front (--x-method,
// --z-section-location 2=0.4, ...). What is not given keeps the library's
// default.
#include "check/rule_check_3d.h"
#include "distribution3d/size_bound_3d.h"
#include "tools/axes_command.h"
#include "tools/command.h"

namespace {

const qztool::AxesCommand kDist3D{
    "dist3d",
    "xyz",
    {"idx", "idy", "idz", "idxdy", "idxdz", "idydz", "idxdydz", "None"},
    &qz::d3::Catalogue,
    static_cast<std::uint8_t>(qz::d3::Array3D::HX),
    [](const qztool::ModelShape& shape) { return qz::d3::size_bound(qztool::ShapeView<qz::d3::Axis>(shape)); }};

const qztool::Registrar kRegistrar{"dist3d",
                                   "build a 3D distribution over three domains, summarise and check its equations",
                                   &qztool::RunAxes<kDist3D>};

}  // namespace
