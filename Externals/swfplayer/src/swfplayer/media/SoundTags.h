#pragma once

#include "swfplayer/movie/TagLoaders.h"

namespace swfplayer
{

/// Hands the sound to the sound handler, ADPCM decoded. Without a handler nothing is kept.
void defineSoundLoader(Stream& in, TagType type, MovieDefinitionSub& movie);
void startSoundLoader(Stream& in, TagType type, MovieDefinitionSub& movie);

}  // namespace swfplayer
