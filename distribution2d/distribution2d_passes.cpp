// The two equation passes of the two-dimensional distribution.
//
// STUB: these register no equation of their own yet; they only run the base
// passes and return what those return. The two-dimensional walk replaces
// this file with the real structure and expression passes.
#include "distribution2d/distribution2d.h"

QZ_GENERATED_NO_EQUATIONS(QZ_DISTRIBUTION2D, QZ_ModelTypeEx2)
