#pragma once

namespace swfplayer
{

class ASObject;
class ASPackage;
class Player;

/// ActionScript 3's flash.geom.
void registerGeom(ASPackage& package);

/// ActionScript 2's global `flash`, whose member `geom` holds the constructors.
ASObject* createFlashPackage(Player* player);

}  // namespace swfplayer
