#pragma once

#include "swfplayer/core/player/Natives.h"

/// NetConnection, NetStream and LocalConnection. None of them reaches the network.
namespace swfplayer
{

void asNetConnectionConstructor(const FunctionCall& fn);
/// Only logs that there is no video decoder.
void asNetStreamConstructor(const FunctionCall& fn);
void asLocalConnectionConstructor(const FunctionCall& fn);

/// NetConnection, for the package flash.net.
extern const NativeClass kNetConnectionClass;

}  // namespace swfplayer
