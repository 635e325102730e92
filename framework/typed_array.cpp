// The typed arrays that the library's types hold are made here and exported
// whole, every one of the 8.
#include "domain/section_record.h"
#include "framework/typed_array.h"

#define QZ_TYPED_ARRAY(ARRAY, T) template class ARRAY<T, T>;
#include "framework/typed_array_names.h"
#undef QZ_TYPED_ARRAY
