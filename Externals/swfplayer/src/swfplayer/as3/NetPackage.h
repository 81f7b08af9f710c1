#pragma once

namespace swfplayer
{

class ASPackage;

/// Fills flash.net. None of its classes uses the network.
void registerNet(ASPackage& package);

}  // namespace swfplayer
