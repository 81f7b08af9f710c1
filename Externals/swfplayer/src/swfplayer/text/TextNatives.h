#pragma once

#include "swfplayer/core/player/Natives.h"

namespace swfplayer
{

class ASPackage;

/// What every text field has, in both script languages.
NativeMethods getTextFieldMethods();

/// ActionScript 2's global TextField, with its member StyleSheet.
ASObject* createTextFieldConstructor(Player* player);

/// flash.text, after flash.display.
void registerText(ASPackage& package);

}  // namespace swfplayer
