#pragma once

#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

void asTrace(const FunctionCall& fn);
void asGetVersion(const FunctionCall& fn);
void asGetActiveController(const FunctionCall& fn);

/// Both want the whole text to be a number, and give NaN for an argument that is not a string.
void asParseFloat(const FunctionCall& fn);
void asParseInt(const FunctionCall& fn);

void asIsNaN(const FunctionCall& fn);
void as3IsNaN(const FunctionCall& fn);
void as3Int(const FunctionCall& fn);

}  // namespace swfplayer
