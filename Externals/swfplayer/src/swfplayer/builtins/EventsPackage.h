#pragma once

#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

class ASPackage;

/// flash.net has a class of this name too.
extern const NativeClass kEventDispatcherClass;

/// Fills flash.events.
void registerEvents(ASPackage& package);

}  // namespace swfplayer
