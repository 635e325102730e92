// The reference and placeholder of every type the library offers, instantiated
// whole and exported: the generated types, the parameter types, the multiports,
// their port arrays and the typed arrays. Each instance takes its export mark
// from its declaration (framework/exported_wrappers.h, QZ_EXTERN_WRAPPERS).
#include "framework/exported_wrappers.h"

#define QZ_WRAPPERS(...)                       \
    template class QZ_External<__VA_ARGS__>;   \
    template class QZ_Virtual<__VA_ARGS__>;
#define QZ_WRAPPERS_DECLARED(...) QZ_WRAPPERS(__VA_ARGS__)
#include "framework/wrapper_names.h"
