/*
 * Compiles ValueAnimator once each for float and vector3df, matching the header's extern
 * declarations.
 */
#include "Render/Animation/ValueAnimator.h"

template class ValueAnimator<float>;
template class ValueAnimator<ombrel::core::vector3df>;
