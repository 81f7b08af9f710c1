#pragma once

#include "ombrel/video/EVertexAttribute.h"
#include "ombrel/video/shader/EShaderParameterType.h"

#include <string_view>

namespace ombrel::video::detail
{
/// The built-in meaning of a uniform's name, or `ESPT_NONE`.
/// Case, digits, subscripts and a leading "ombrel_" do not count. Unless `noSuffixLookup`, an ending such as "_size"
/// decides first.
E_SHADER_PARAMETER_TYPE lookupShaderParameterSemantic(std::string_view name, bool noSuffixLookup = false);

/// The attribute that a vertex input's name stands for, in any case, or `EVA_NONE`.
E_VERTEX_ATTRIBUTE lookupVertexAttribute(std::string_view name);

/// The ending, without its underscore, that selects `type`; empty when there is none.
std::string_view getParameterSuffix(E_SHADER_PARAMETER_TYPE type);
}  // namespace ombrel::video::detail
