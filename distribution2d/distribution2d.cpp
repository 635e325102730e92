#include "distribution2d/distribution2d.h"

#include "domain/domain.h"

namespace {

// The y index set of D2DY2: the very INTERIOR set of the y domain, so that
// the array follows it; none while YDOMAIN is unlinked.
QZ_INTEGERSET* YDomainInterior(QZ_DISTRIBUTION2D& d) {
    if (!d.YDOMAIN.ExternalLink()) return nullptr;
    return &(*d.YDOMAIN).INTERIOR;
}

}  // namespace

QZ_MEMBER_TABLE(kMembers, QZ_DISTRIBUTION2D, QZ_DISTRIBUTION2D_MEMBERS)
QZ_DEFINE_MEMBER_OPERATIONS(QZ_DISTRIBUTION2D, QZ_ModelTypeEx2, kMembers)

QZ_GENERATED_COMMON(QZ_DISTRIBUTION2D, QZ_ModelTypeEx2, "Model DISTRIBUTION2D\tV12")
QZ_DEFINE_CREATABLE(DISTRIBUTION2D, QZ_DISTRIBUTION2D)
