// The host's own instances of the typed wrappers: the real-parameter
// placeholder and the integer-parameter reference. They are instantiated once,
// in the host runtime, so the default objects they make are the host's own
// objects, allocated and released by the host. Modules that use them include
// this header, which keeps them from making copies of their own.
#pragma once
#include "framework/external.h"
#include "framework/virtual.h"
#include "host/qz_params.h"

extern template class QZ_HOST_API QZ_Virtual<QZ_REALPARAMETER>;
extern template class QZ_HOST_API QZ_External<QZ_INTEGERPARAMETER>;
