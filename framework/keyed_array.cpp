// The keyed arrays are exported whole, every one of the 28.
#include "framework/keyed_array.h"

#include "framework/export.h"

#define QZ_KEYED(NAME, ...) template class QZ_EXPORT QZ_KeyedBase<__VA_ARGS__>;
#include "framework/keyed_array_names.h"
#undef QZ_KEYED
