/*
 * Wraps native geometry values in script objects. The public functions differ only in the class
 * name and the field they pass to `createHolding`.
 */
#include "swfplayer/builtins/geom/GeomObjects.h"

#include "swfplayer/core/player/Player.h"

namespace swfplayer
{

namespace
{

// For ActionScript 3 the class manager makes the instance. In other players, or when the manager
// gives null, a plain native object is made instead. The pointer to member lets one template fill
// the differing fields.
template <class Object, class Value>
Object* createHolding(Player* player, const char* className, Value Object::*field, const Value& value)
{
    Object* object =
        player->isAs3() ? player->getClassManager().createInstance<Object>("flash.geom", className) : nullptr;
    if (!object)
        object = new Object(player);
    object->*field = value;
    return object;
}

}  // namespace

ASPoint* createPointObject(Player* player, Point point)
{
    return createHolding(player, "Point", &ASPoint::point, point);
}

ASRectangle* createRectangleObject(Player* player, const Rect& rect)
{
    return createHolding(player, "Rectangle", &ASRectangle::rect, rect);
}

ASMatrix* createMatrixObject(Player* player, const Matrix& matrix)
{
    return createHolding(player, "Matrix", &ASMatrix::matrix, matrix);
}

ASColorTransform* createColorTransformObject(Player* player, const CxForm& cxForm)
{
    return createHolding(player, "ColorTransform", &ASColorTransform::cxForm, cxForm);
}

}  // namespace swfplayer
