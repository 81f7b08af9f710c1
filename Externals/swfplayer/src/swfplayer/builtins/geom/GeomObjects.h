#pragma once

#include "swfplayer/builtins/geom/ASColorTransform.h"
#include "swfplayer/core/ASObject.h"
#include "swfplayer/core/geom/CxForm.h"
#include "swfplayer/core/geom/Matrix.h"

/// The objects in which scripts hold geometry.
namespace swfplayer
{

class ASPoint final : public Typed<SWFType::Point>
{
public:
    using Typed::Typed;

    Point point;
};

class ASRectangle final : public Typed<SWFType::Rectangle>
{
public:
    using Typed::Typed;

    Rect rect;
};

class ASMatrix final : public Typed<SWFType::Matrix>
{
public:
    using Typed::Typed;

    Matrix matrix;
};

// In ActionScript 3 each is an instance of its class in flash.geom.
ASPoint* createPointObject(Player* player, Point point);
ASRectangle* createRectangleObject(Player* player, const Rect& rect);
ASMatrix* createMatrixObject(Player* player, const Matrix& matrix);
ASColorTransform* createColorTransformObject(Player* player, const CxForm& cxForm);

}  // namespace swfplayer
