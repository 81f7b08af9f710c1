/*
 * Tells scripts where a display object lies and what it touches. Bounds start in the parent's
 * coordinates and are carried to the target's by a single matrix, points are converted through the
 * world matrix, and hit tests are handed to the character. With an unsuitable `this` the geometry
 * methods leave the result unset, while the hit tests give false.
 */
#include "swfplayer/as3/DisplayNatives.h"
#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/display/Character.h"

namespace swfplayer
{

namespace
{

/// From the coordinates of the object's parent to the target's.
Matrix getParentToTarget(Character& object, Character& target)
{
    Matrix matrix;
    // The bound is already in the parent's coordinates, so reaching the object's own means undoing
    // its matrix.
    if (&target == &object)
    {
        matrix.setInverse(object.getMatrix());
        return matrix;
    }

    Character* ancestor = object.getParent();
    for (; ancestor && ancestor != &target; ancestor = ancestor->getParent())
    {
        // The ancestor's matrix goes outside those gathered so far, so that a point passes through
        // the inner ones first. With parents B and then A below the target, the result is A times
        // B; the target's own matrix is not included.
        Matrix outer = ancestor->getMatrix();
        outer.concatenate(matrix);
        matrix = outer;
    }
    if (ancestor)
        return matrix;

    // The target is not above the object, so the loop ran to the top and the matrix leads to the
    // stage. The inverse of the target's world matrix leads from there into the target.
    Matrix fromStage;
    fromStage.setInverse(target.getWorldMatrix());
    fromStage.concatenate(matrix);
    return fromStage;
}

void displayObjectGetBounds(const FunctionCall& fn)
{
    auto* object = fn.thisAs<Character>();
    if (!object)
        return;
    // Any number of arguments but one, or an argument that is not a display object, counts as no
    // target, and the bound is then given in the object's own coordinates.
    auto* target = fn.nargs == 1 ? fn.arg(0).to<Character>() : nullptr;
    Rect bound = object->getBoundInParent();
    // An empty bound is given one point, the parent's origin, so that there is something to
    // transform.
    if (bound.isEmpty())
        bound.expandTo({});
    getParentToTarget(*object, target ? *target : *object).transformRect(bound);
    *fn.result = createRectangleObject(object->getPlayer(), bound);
}

// Needs exactly one argument, a Point. That point is only read, and the converted one is returned
// as a new object.
template <class Conversion>
void convertPoint(const FunctionCall& fn, Conversion convert)
{
    auto* object = fn.thisAs<Character>();
    const auto* point = fn.nargs == 1 ? fn.arg(0).to<ASPoint>() : nullptr;
    if (object && point)
        *fn.result = createPointObject(object->getPlayer(), convert(*object, point->point));
}

void displayObjectLocalToGlobal(const FunctionCall& fn)
{
    convertPoint(fn, [](Character& object, Point point) { return object.getWorldMatrix().transform(point); });
}

void displayObjectGlobalToLocal(const FunctionCall& fn)
{
    convertPoint(fn, [](Character& object, Point point) { return object.globalToLocal(point); });
}

void displayObjectHitTestObject(const FunctionCall& fn)
{
    auto* object = fn.thisAs<Character>();
    auto* other = fn.arg(0).to<Character>();
    *fn.result = object && other && object->hitTestObject(*other);
}

void displayObjectHitTestPoint(const FunctionCall& fn)
{
    auto* object = fn.thisAs<Character>();
    const Point point = {static_cast<float>(fn.arg(0).toNumber()), static_cast<float>(fn.arg(1).toNumber())};
    *fn.result = object && fn.nargs >= 2 && object->hitTestPoint(point, fn.arg(2).toBool());
}

constexpr NativeMethod kMethods[] = {
    {"getBounds", displayObjectGetBounds},         {"localToGlobal", displayObjectLocalToGlobal},
    {"globalToLocal", displayObjectGlobalToLocal}, {"hitTestObject", displayObjectHitTestObject},
    {"hitTestPoint", displayObjectHitTestPoint},
};

}  // namespace

NativeMethods getDisplayObjectMethods()
{
    return kMethods;
}

}  // namespace swfplayer
