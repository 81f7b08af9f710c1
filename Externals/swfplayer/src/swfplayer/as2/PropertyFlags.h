#pragma once

#include "swfplayer/core/function/FunctionCall.h"

namespace swfplayer
{

/// ASSetPropFlags(object, names, set, clear) changes the attributes of the object's own members: of those that the
/// members of `names` name, or of all.
void asSetPropFlags(const FunctionCall& fn);

}  // namespace swfplayer
