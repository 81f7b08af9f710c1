#pragma once

#include "ombrel/video/shader/SShaderParameterDef.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

/// The steps that turn a linked program's uniforms into parameter definitions, in the order in which they run.
namespace ombrel::video
{
/// Cuts `name` at the property marker and returns the text after it; nothing when there is no marker.
std::optional<std::string_view> splitUniformProperties(std::string_view& name);

/// Sets a uniform's type, unit, texture coordinate and flags from its properties, its name and `semanticHint`.
/// After a logged error it answers false and leaves the definition as far as it was filled.
bool parseUniformProperties(SShaderParameterDef& def, std::optional<std::string_view> properties,
                            std::span<const SShaderVertexAttributeDef> attributes, std::string_view semanticHint = {});

/// Gives each texture a unit, and each "<texture>_size" and the like the unit of its texture.
void assignTextureUnits(std::span<SShaderParameterDef> parameters);

/// Moves the automatic parameters to the front, sorted by type, and returns their number.
uint16_t partitionParameters(std::span<SShaderParameterDef> parameters);

/// Ties "<input>_scale", "_offset", "_scaleoffset" and "_transform" to their texture-coordinate input and puts each
/// offset right after its scale. False, with a log line, when those two differ in size.
bool linkTexcoordTransforms(std::vector<SShaderParameterDef>& parameters,
                            std::span<SShaderVertexAttributeDef> attributes);

/// The last step of `linkTexcoordTransforms` alone: points each input at the transform that is tied to it.
void updateParameterLinks(std::span<const SShaderParameterDef> parameters,
                          std::span<SShaderVertexAttributeDef> attributes);

/// The type that a uniform has when nothing but the hint, its name and its value type speak.
E_SHADER_PARAMETER_TYPE deriveParameterType(const SShaderParameterDef& def, std::string_view semanticHint = {});

/// The light that a uniform is part of: "light2" for "Light2Position". Null when the name does not contain "light".
core::SSharedString lightParameterName(std::string_view name);
}  // namespace ombrel::video
