/*
 * Gives scripts a rectangle that is stored as four edges, with hit tests, intersection and
 * property access. Width and height are not stored: reads take them from the edges, and writes
 * move the right or bottom edge. The script methods first look up the native object behind `this`,
 * and the tests answer false when that lookup, the argument count or the argument type fails.
 * `kClass` ties the constructor and the method table to the class name, while properties go
 * through the two standard member overrides.
 */
#include "swfplayer/builtins/geom/ASRectangle.h"

#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <algorithm>

namespace swfplayer
{

namespace
{

// Reading and writing share this mapping, so both agree that X and Left are the same float, as are
// Y and Top. Null means that the property is no edge, which leaves Width and Height to the caller.
float* findEdge(Rect& rect, StandardMember id)
{
    switch (id)
    {
    case StandardMember::X:
    case StandardMember::Left: return &rect.xMin;
    case StandardMember::Y:
    case StandardMember::Top: return &rect.yMin;
    case StandardMember::Right: return &rect.xMax;
    case StandardMember::Bottom: return &rect.yMax;
    default: return nullptr;
    }
}

/// Null unless the call carries just one argument, and that is a `T`.
template <class T>
const T* onlyArgument(const FunctionCall& fn)
{
    return fn.nargs == 1 ? fn.arg(0).to<T>() : nullptr;
}

// Turns position and size into edges: the arguments (10, 20, 30, 40) give xMin 10, xMax 40, yMin
// 20 and yMax 60.
void constructRectangle(const FunctionCall& fn)
{
    const float x = fn.floatArg(0, 0.0f);
    const float y = fn.floatArg(1, 0.0f);
    if (auto* self = fn.thisAs<ASRectangle>())
        self->rect = {x, x + fn.floatArg(2, 0.0f), y, y + fn.floatArg(3, 0.0f)};
}

void contains(const FunctionCall& fn)
{
    const auto* self = fn.thisAs<ASRectangle>();
    *fn.result = self && fn.nargs == 2 && self->rect.contains({fn.floatArg(0, 0.0f), fn.floatArg(1, 0.0f)});
}

void containsPoint(const FunctionCall& fn)
{
    const auto* self = fn.thisAs<ASRectangle>();
    const auto* other = onlyArgument<ASPoint>(fn);
    *fn.result = self && other && self->rect.contains(other->point);
}

// Two opposite corners are enough, because the sides run parallel to the axes.
void containsRect(const FunctionCall& fn)
{
    const auto* self = fn.thisAs<ASRectangle>();
    const auto* other = onlyArgument<ASRectangle>(fn);
    *fn.result = self && other && self->rect.contains({other->rect.xMin, other->rect.yMin}) &&
                 self->rect.contains({other->rect.xMax, other->rect.yMax});
}

void intersects(const FunctionCall& fn)
{
    const auto* self = fn.thisAs<ASRectangle>();
    const auto* other = onlyArgument<ASRectangle>(fn);
    *fn.result = self && other && self->rect.touches(other->rect);
}

void intersection(const FunctionCall& fn)
{
    const auto* self = fn.thisAs<ASRectangle>();
    if (!self)
        return;
    // Stays as constructed when the argument is unsuitable or the two don't touch, so the script
    // still receives a new rectangle and not null.
    Rect common;
    if (const auto* other = onlyArgument<ASRectangle>(fn); other && self->rect.touches(other->rect))
    {
        const Rect& a = self->rect;
        const Rect& b = other->rect;
        // Edges 0 to 10 and 5 to 20 share 5 to 10. The check for touching has to come first: 0 to
        // 10 and 20 to 30 would give 20 to 10, a rectangle turned inside out.
        common = {std::max(a.xMin, b.xMin), std::min(a.xMax, b.xMax), std::max(a.yMin, b.yMin),
                  std::min(a.yMax, b.yMax)};
    }
    *fn.result = createRectangleObject(self->getPlayer(), common);
}

constexpr NativeMethod kMethods[] = {{"contains", contains},
                                     {"containsPoint", containsPoint},
                                     {"containsRect", containsRect},
                                     {"intersects", intersects},
                                     {"intersection", intersection}};

}  // namespace

constinit const NativeClass ASRectangle::kClass = {.name = "Rectangle",
                                                   .creator = createNative<ASRectangle>,
                                                   .constructor = constructRectangle,
                                                   .methods = kMethods,
                                                   .pooled = true};

bool ASRectangle::getStandardMember(StandardMember id, ASValue& result)
{
    if (const float* edge = findEdge(rect, id))
        result = *edge;
    else if (id == StandardMember::Width)
        result = rect.width();
    else if (id == StandardMember::Height)
        result = rect.height();
    else
        return false;
    return true;
}

// Moving the left or top edge leaves the opposite one in place: with edges at 10 and 40, writing
// 20 to X shrinks the width from 30 to 20. Writing Width keeps xMin instead and moves xMax.
bool ASRectangle::setStandardMember(StandardMember id, const ASValue& value)
{
    if (float* edge = findEdge(rect, id))
        *edge = static_cast<float>(value.toNumber());
    else if (id == StandardMember::Width)
        rect.xMax = rect.xMin + static_cast<float>(value.toNumber());
    else if (id == StandardMember::Height)
        rect.yMax = rect.yMin + static_cast<float>(value.toNumber());
    else
        return false;
    return true;
}

}  // namespace swfplayer
