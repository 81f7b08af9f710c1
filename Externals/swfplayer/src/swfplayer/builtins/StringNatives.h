#pragma once

#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// The conversion String of both languages.
void asStringConstructor(const FunctionCall& fn);

/// Their indices count characters, not bytes.
NativeMethods getStringMethods();

}  // namespace swfplayer
