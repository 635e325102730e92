// The two equation passes of the three-dimensional distribution.
//
// STUB: these register no equation of their own yet; they only run the base
// passes and return what those return. The three-dimensional walk replaces
// this file with the real structure and expression passes.
#include "distribution3d/distribution3d.h"

QZ_GENERATED_NO_EQUATIONS(QZ_DISTRIBUTION3D, QZ_ModelTypeEx2)
