// The library's allocation operators: every object of the library is taken
// from the host's allocator and given back to it. They are local to the
// library (the link keeps them out of its exported symbols), so the host
// and every other module keep their own. The library's own factories use
// the non-throwing forms and turn a refusal into a null result.
#include "host/qz_alloc_operators.h"
