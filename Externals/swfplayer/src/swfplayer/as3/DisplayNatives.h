#pragma once

#include "swfplayer/core/player/Natives.h"

/// The methods of the display classes.
namespace swfplayer
{

NativeMethods getDisplayObjectMethods();
NativeMethods getContainerMethods();
NativeMethods getMovieClipMethods();

/// A movie clip of one empty frame, without a parent.
ASObject* createEmptySpriteInstance(Player* player);
/// The constructor of Sprite and MovieClip: places the first frame's characters.
void spriteConstructor(const FunctionCall& fn);

}  // namespace swfplayer
