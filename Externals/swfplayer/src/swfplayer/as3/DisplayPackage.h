#pragma once

namespace swfplayer
{

class ASPackage;

/// Fills flash.display.
void registerDisplay(ASPackage& package);

}  // namespace swfplayer
