#pragma once

namespace swfplayer
{

class MovieDefinitionSub;
class Stream;

/// The loader of the tags 2, 22, 32 and 83.
void loadDefineShape(Stream& in, int tagType, MovieDefinitionSub& movie);

/// The loader of the tags 46 and 84.
void loadDefineMorphShape(Stream& in, int tagType, MovieDefinitionSub& movie);

}  // namespace swfplayer
