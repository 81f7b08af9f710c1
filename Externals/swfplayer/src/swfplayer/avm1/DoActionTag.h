/*
 * Declares the loaders that read a movie's frame actions and init actions.
 */
#pragma once

#include "swfplayer/movie/TagLoaders.h"

namespace swfplayer
{

void doActionLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void doInitActionLoader(Stream& in, TagType type, MovieDefinitionSub& movie);

}  // namespace swfplayer
