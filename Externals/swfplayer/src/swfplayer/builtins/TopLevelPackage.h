#pragma once

namespace swfplayer
{

class ASPackage;

/// Fills the unnamed package.
void registerTopLevel(ASPackage& package);

}  // namespace swfplayer
