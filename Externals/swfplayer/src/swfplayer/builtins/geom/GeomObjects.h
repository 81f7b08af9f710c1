#pragma once

#include "swfplayer/builtins/geom/ASColorTransform.h"
#include "swfplayer/builtins/geom/ASMatrix.h"
#include "swfplayer/builtins/geom/ASPoint.h"
#include "swfplayer/builtins/geom/ASRectangle.h"

/// The objects in which scripts hold geometry.
namespace swfplayer
{

// In ActionScript 3 each is an instance of its class in flash.geom.
ASPoint* createPointObject(Player* player, Point point);
ASRectangle* createRectangleObject(Player* player, const Rect& rect);
ASMatrix* createMatrixObject(Player* player, const Matrix& matrix);
ASColorTransform* createColorTransformObject(Player* player, const CxForm& cxForm);

}  // namespace swfplayer
