// Loaded by the tests as a model library of this host interface whose type
// (a generic model, made by the model library's factory) has its
// compatibility record given to the linker as an absolute value (--defsym),
// with no entry here: the host reads no record through that name, and says
// what it is.
#include "generic/generic_model.h"
#include "tests/other_interface/stand_in_entries.h"

extern "C" QZ_STAND_IN_EXPORT void* ODDRECORDFactory() { return GENERICMODELFactory(); }
QZ_STAND_IN_INFO_AND_DATA(ODDRECORD)
QZ_STAND_IN_MARKER(ODDRECORD, QZ_HOST_INTERFACE)
