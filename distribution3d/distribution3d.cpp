#include "distribution3d/distribution3d.h"

#include "domain/domain.h"

namespace {

// The y index set of D2DY2 and the z index set of D2DZ2: the very INTERIOR
// sets of the y and z domains, so that the arrays follow them; none while
// the domain is unlinked.
QZ_INTEGERSET* InteriorOf(QZ_External<QZ_DOMAIN>& domain) {
    if (!domain.ExternalLink()) return nullptr;
    return &(*domain).INTERIOR;
}
QZ_INTEGERSET* YDomainInterior(QZ_DISTRIBUTION3D& d) { return InteriorOf(d.YDOMAIN); }
QZ_INTEGERSET* ZDomainInterior(QZ_DISTRIBUTION3D& d) { return InteriorOf(d.ZDOMAIN); }

}  // namespace

QZ_MEMBER_TABLE(kMembers, QZ_DISTRIBUTION3D, QZ_DISTRIBUTION3D_MEMBERS)
QZ_DEFINE_MEMBER_OPERATIONS(QZ_DISTRIBUTION3D, QZ_ModelTypeEx2, kMembers)

QZ_GENERATED_COMMON(QZ_DISTRIBUTION3D, QZ_ModelTypeEx2, "Model DISTRIBUTION3D\tV12")
QZ_DEFINE_CREATABLE(DISTRIBUTION3D, QZ_DISTRIBUTION3D)
