#include "domain/domain_variants.h"

// A variant builds the domain level without registering, then registers the
// domain's members once from its own Construct.
QZ_DEFINE_IDENTITY_LEVEL(QZ_LENGTHDOMAIN, QZ_DOMAIN, LENGTHDOMAIN, "Model LENGTHDOMAIN\tV12")
QZ_DEFINE_IDENTITY_LEVEL(QZ_ANGLEDOMAIN, QZ_DOMAIN, ANGLEDOMAIN, "Model ANGLEDOMAIN\tV12")
