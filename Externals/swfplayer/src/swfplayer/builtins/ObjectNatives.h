#pragma once

#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// ActionScript 2's Object: answers with a new plain object.
void asObjectConstructor(const FunctionCall& fn);

/// The constructor of ActionScript 3's Object. It does nothing; `instanceOf` knows the class by it.
void as3ObjectInit(const FunctionCall& fn);
ASObject* as3ObjectCreateInstance(Player* player);

/// What every object answers.
NativeMethods getObjectMethods();

}  // namespace swfplayer
