// The reference and placeholder instances of the domain, which the
// distributions hold as members (declared once for every header that needs
// them; see QZ_EXTERN_WRAPPERS).
#pragma once
#include "framework/export.h"
#include "framework/external.h"
#include "framework/virtual.h"

class QZ_DOMAIN;

QZ_EXTERN_WRAPPERS(QZ_DOMAIN)
