#pragma once

#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// A plain object with the mathematical constants and functions.
ASObject* createMathObject(Player* player);

}  // namespace swfplayer
