#pragma once

namespace swfplayer
{

class ASObject;
class ASPackage;
class Player;

/// ActionScript 3's flash.geom.
void registerGeom(ASPackage& package);

/// ActionScript 2's `flash.geom`, which holds the constructors of Point, Matrix, Transform and ColorTransform.
ASObject* createGeomPackage(Player* player);
/// ActionScript 2's global `flash`, whose member `geom` is the above.
ASObject* createFlashPackage(Player* player);

}  // namespace swfplayer
