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
// --z-section-location 2=0.4, ...). Without arguments it runs a small default
// model with the check on a polynomial of degree 2.
#include "check/rule_check_3d.h"
#include "tools/axes_command.h"
#include "tools/command.h"

namespace {

void Defaults(qztool::AxesOptions& o) {
    const char* const methods[] = {"CFD4", "OCFE3", "UBFD4"};
    for (std::size_t k = 0; k < 3; ++k) {
        qztool::DomainSettings& d = o.axes[k].domain;
        d.method = methods[k];
        d.sections = 2;
        d.highestOrder = 2;
        d.spacing = 0.1;
    }
    o.axes[0].domain.sectionLocation[2] = 0.3;
    o.integrals = "idx\"idy\"idz\"idxdy\"idxdz\"idydz\"idxdydz\"";
    o.checkDegree = 2;
}

const qztool::AxesCommand kDist3D{
    "dist3d",
    "xyz",
    {"idx", "idy", "idz", "idxdy", "idxdz", "idydz", "idxdydz", "None"},
    "Without arguments: x CFD4 (section 2 at 0.3), y OCFE3, z UBFD4, each over two\n"
    "sections with spacing 0.1 and HOD 2, all seven integrals, checked on degree 2.\n",
    &qz::d3::Catalogue,
    static_cast<std::uint8_t>(qz::d3::Array3D::HX),
    &Defaults};

const qztool::Registrar kRegistrar{"dist3d",
                                   "build a 3D distribution over three domains, summarise and check its equations",
                                   &qztool::RunAxes<kDist3D>};

}  // namespace
