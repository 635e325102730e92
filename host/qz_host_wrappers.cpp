/*
 * Explicit instantiations of both wrappers, made once here in the host runtime.
 */
#include "host/qz_host_wrappers.h"

template class QZ_Virtual<QZ_REALPARAMETER>;
template class QZ_External<QZ_INTEGERPARAMETER>;
