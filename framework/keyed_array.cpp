// The keyed arrays are made here and exported whole, every one of the 28.
#include "framework/keyed_array_members.h"

#define QZ_KEYED(NAME, ...) template class QZ_KeyedBase<__VA_ARGS__>;
#include "framework/keyed_array_names.h"
#undef QZ_KEYED
