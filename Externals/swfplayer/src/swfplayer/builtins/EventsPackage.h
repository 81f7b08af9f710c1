#pragma once

namespace swfplayer
{

class ASPackage;

/// Fills flash.events.
void registerEvents(ASPackage& package);

}
