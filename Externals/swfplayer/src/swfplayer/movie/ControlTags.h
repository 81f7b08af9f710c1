#pragma once

#include "swfplayer/movie/TagLoaders.h"

/// The loaders of the small tags that shape a timeline or describe the file.
namespace swfplayer
{

void defineSpriteLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void removeObjectLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void backgroundColorLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void frameLabelLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void soundStreamHeadLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void soundStreamBlockLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void textSettingsLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void debugIdLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void loadFileAttributesTag(Stream& in, TagType type, MovieDefinitionSub& movie);

}  // namespace swfplayer
