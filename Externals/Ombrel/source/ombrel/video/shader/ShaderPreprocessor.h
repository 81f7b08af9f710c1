#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::video
{
/// Separates a uniform's own name from the properties that the preprocessor appended to it.
inline constexpr std::string_view kUniformPropertiesMarker = "_ombrelprops";

/// A stretch of a shader source and the text that takes its place.
struct SShaderSourceChunk
{
    size_t begin = 0;
    size_t end = 0;  ///< one past the last character
    std::string replacement;
};

/// Finds every `OMBREL_UNIFORM_PROPERTIES(name, (key = value, ...))` and makes a `#define` for it, which renames the
/// uniform so that its properties survive compiling and can be read from the linked program.
/// False at the first malformed macro; `chunks` then holds those before it.
bool preprocessShaderSource(std::string_view source, std::vector<SShaderSourceChunk>& chunks);

std::string applyChunks(std::string_view source, std::span<const SShaderSourceChunk> chunks);
}  // namespace ombrel::video
