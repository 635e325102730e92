// A real domain for the distributions' tests: made by its factory, given its
// settings as a user gives them (user values win over the type's
// assignments), with its assignments run to rest as the simulator runs them.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "domain/domain.h"
#include "host/qz_driver.h"

namespace domaintest {

struct DomainSettings {
    std::string method = "BFD1";
    int sections = 1;
    double length = 1.0;
    double spacing = 0.0;                 // the domain's SPACINGPREFERENCE; 0: its own
    std::vector<double> locations;        // LOCATION of sections 2, 3, ...; NaN: its own
    std::vector<double> sectionSpacing;   // SPACINGPREFERENCE of sections 1, 2, ...; 0: its own
    int hod = 0;                          // HIGHESTORDERDERIVATIVE; 0: its own
    std::string ebc;                      // ELEMENTBOUNDARYCONDITION; empty: its own
    int nanSection = 0;                   // a section whose ELEMENTLENGTH the user sets to NaN
};

// A name outside the parameter's valid list, which the host refuses from the
// user, is given as a type's assignment gives it: the passes meet it so.
inline void UserText(QZ_VarParamProp& p, const std::string& text) {
    const QZ_Value value(text.c_str(), 0u);
    if (p.SetUserValue(value) < 0) p.Assign(value);
}
inline void UserInt(QZ_VarParamProp& p, int x) { p.SetUserValue(QZ_Value(x, 0u)); }
inline void UserReal(QZ_VarParamProp& p, double x) { p.SetUserValue(QZ_Value(x, 0u)); }
// A distribution's INTEGRALS as a user gives it: the names of the set.
inline void UserIntegrals(QZ_STRINGSET& set, const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += n + '"';
    set.SetUserValue(QZ_Value(QZ_StrSetValue(list.c_str()), 0u));
}

// A new domain named `name` with one reference (the caller's), laid out.
inline QZ_DOMAIN* MakeDomain(const DomainSettings& ds, const char* name) {
    QZ_DOMAIN* domain = DOMAINFactory();
    if (!domain) std::abort();
    domain->SetName(name);
    QZ_DOMAIN& d = *domain;
    qzhost::MakeDefaults(d);
    UserText(d.DISCRETIZATIONMETHOD, ds.method);
    UserInt(d.NUMSECTIONS, ds.sections);
    UserReal(*d.LENGTH, ds.length);
    if (ds.spacing > 0) UserReal(*d.SPACINGPREFERENCE, ds.spacing);
    if (ds.hod > 0) UserInt(d.HIGHESTORDERDERIVATIVE, ds.hod);
    if (!ds.ebc.empty()) UserText(d.ELEMENTBOUNDARYCONDITION, ds.ebc);
    for (int s = 1; s <= ds.sections; ++s) {
        QZ_SECTIONDATAMODEL& sec = (*d.SECTION)(s);
        qzhost::MakeDefaults(sec);
        const std::size_t k = static_cast<std::size_t>(s);
        if (s >= 2 && k - 2 < ds.locations.size() && !std::isnan(ds.locations[k - 2]))
            UserReal(*sec.LOCATION, ds.locations[k - 2]);
        if (k - 1 < ds.sectionSpacing.size() && ds.sectionSpacing[k - 1] > 0)
            UserReal(*sec.SPACINGPREFERENCE, ds.sectionSpacing[k - 1]);
        if (s == ds.nanSection) UserReal(sec.ELEMENTLENGTH, std::nan(""));
    }
    d.SetDims();
    qzhost::RunAssignmentsToRest(d, 3, 7, 10);
    return domain;
}

}  // namespace domaintest
