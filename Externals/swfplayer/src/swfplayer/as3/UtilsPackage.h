#pragma once

namespace swfplayer
{

class ASPackage;

/// flash.utils: Timer, Dictionary, intervals and reflection.
void registerUtils(ASPackage& package);

}  // namespace swfplayer
