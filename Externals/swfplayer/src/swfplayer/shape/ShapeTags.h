#pragma once

#include <cstdint>

namespace swfplayer
{

class MovieDefinitionSub;
class Stream;
enum class TagType : uint16_t;

/// The loader of the tags 2, 22, 32 and 83.
void loadDefineShape(Stream& in, TagType tag, MovieDefinitionSub& movie);

/// The loader of the tags 46 and 84.
void loadDefineMorphShape(Stream& in, TagType tag, MovieDefinitionSub& movie);

}  // namespace swfplayer
