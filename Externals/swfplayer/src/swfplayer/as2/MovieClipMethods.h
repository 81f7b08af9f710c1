#pragma once

#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// What ActionScript 2 can call on a movie clip. Called without one, they work on the script's target.
NativeMethods getAs2MovieClipMethods();

/// An empty clip that has the root clip as its parent, but stands in no display list.
void asMovieClipConstructor(const FunctionCall& fn);

}  // namespace swfplayer
