#pragma once

#include "swfplayer/movie/TagLoaders.h"

/// The loaders of the tags that define fonts and texts.
namespace swfplayer
{

void defineFontLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void defineFontInfoLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void defineFontAlignZonesLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void defineFontNameLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void defineTextLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void defineEditTextLoader(Stream& in, TagType type, MovieDefinitionSub& movie);

}  // namespace swfplayer
