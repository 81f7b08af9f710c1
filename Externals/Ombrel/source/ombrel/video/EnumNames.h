#pragma once

#include <cstddef>

namespace ombrel::video
{
/// The names of an enumeration's values in value order, ended by a null pointer.
/// They are the vocabulary of attribute files, so they keep their spelling.
using EnumNames = const char* const*;

/// The name of `value`, or "unknown" when the table has none.
const char* getEnumName(EnumNames names, unsigned value);

EnumNames getBufferUsageNames();
EnumNames getLightTypeNames();
EnumNames getComparisonFunctionNames();
EnumNames getTextureTypeNames();
EnumNames getTextureLayoutNames();
EnumNames getCubeMapFaceNames();
EnumNames getTextureFilterNames();
EnumNames getTextureWrapNames();
EnumNames getBuiltInMaterialTypeNames();
EnumNames getShaderTypeNames();
EnumNames getShaderParameterTypeNames();
EnumNames getShaderParameterValueTypeNames();
EnumNames getVertexAttributeNames();
EnumNames getVertexComponentTypeNames();

/// The extensions that the driver recognises; an extension's id is its place in this table.
EnumNames getOpenGLExtensionNames();
inline constexpr size_t kOpenGLExtensionCount = 567;
}  // namespace ombrel::video
