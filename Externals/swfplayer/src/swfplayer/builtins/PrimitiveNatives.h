#pragma once

#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

/// The conversions Number and Boolean of both languages. They give plain values, also under `new`.
void asNumberConstructor(const FunctionCall& fn);
void asBooleanConstructor(const FunctionCall& fn);

NativeMethods getNumberMethods();
NativeMethods getBooleanMethods();

}  // namespace swfplayer
