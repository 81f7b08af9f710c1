#pragma once

#include "swfplayer/movie/TagLoaders.h"

/// The loaders of the tags that name things, across movies and for ActionScript 3.
namespace swfplayer
{

void exportAssetsLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void importAssetsLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void symbolClassLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void sceneDataLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void doAbcLoader(Stream& in, TagType type, MovieDefinitionSub& movie);

}  // namespace swfplayer
