#pragma once

#include "ombrel/core/CMatrix4.h"
#include "ombrel/core/vector4d.h"
#include "ombrel/video/shader/SShaderParameterDef.h"

/// Uniform calls on the program in use.
namespace ombrel::video
{
/// Uploads `count` packed elements of an int, float, matrix or colour type.
void uploadValues(int location, E_SHADER_PARAMETER_VALUE_TYPE type, int count, const void* values);

/// Uploads as many components as the uniform declares, as ints or floats; nothing to a uniform of another kind.
void uploadVector(const SShaderParameterDef& uniform, const core::vector4df& value);

/// Uploads as much of the upper left of `matrix` as the uniform declares.
void uploadMatrix(const SShaderParameterDef& uniform, const core::matrix4f& matrix);
}  // namespace ombrel::video
