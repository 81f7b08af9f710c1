/*
 * Implements the script object around a 2D point. Coordinates are reached through standard member
 * ids rather than by comparing names. `add` and `subtract` answer with new points, while
 * `normalize` changes the point in place.
 */
#include "swfplayer/builtins/geom/ASPoint.h"

#include "swfplayer/builtins/geom/GeomObjects.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/Natives.h"

#include <functional>

namespace swfplayer
{

namespace
{

// One body for both operations: `Operation` is a standard function object that applies + or - to
// the two points. Unless both operands are points, the result is not written.
template <class Operation>
void combine(const FunctionCall& fn)
{
    const auto* self = fn.thisAs<ASPoint>();
    const auto* other = fn.arg(0).to<ASPoint>();
    if (self && other)
        *fn.result = createPointObject(self->getPlayer(), Operation()(self->point, other->point));
}

void normalize(const FunctionCall& fn)
{
    auto* self = fn.thisAs<ASPoint>();
    const float length = fn.floatArg(0, 0.0f);
    // Scales by the ratio of wanted to present length: (3, 4) has length 5, so a wanted length of
    // 10 doubles it to (6, 8). A missing or zero argument leaves the point alone.
    if (self && length != 0.0f)
        self->point = self->point * (length / self->point.length());
}

constexpr NativeMethod kMethods[] = {
    {"add", combine<std::plus<>>}, {"subtract", combine<std::minus<>>}, {"normalize", normalize}};

}  // namespace

ASPoint::ASPoint(Player* player) : Typed(player)
{
    addNativeMethods(*this, kMethods);
}

// The length is worked out at each read, so it cannot go stale when a coordinate changes. False
// means that the id is not handled here.
bool ASPoint::getStandardMember(StandardMember id, ASValue& result)
{
    switch (id)
    {
    case StandardMember::X: result = point.x; return true;
    case StandardMember::Y: result = point.y; return true;
    case StandardMember::Length: result = point.length(); return true;
    default: return false;
    }
}

bool ASPoint::setStandardMember(StandardMember id, const ASValue& value)
{
    // Refuses `Length` along with the ids that are not the point's own; it is derived and has no
    // field to write to.
    if (id != StandardMember::X && id != StandardMember::Y)
        return false;
    (id == StandardMember::X ? point.x : point.y) = static_cast<float>(value.toNumber());
    return true;
}

void asPointInit(const FunctionCall& fn)
{
    if (auto* self = fn.thisAs<ASPoint>())
        self->point = fn.nargs == 2 ? Point{fn.floatArg(0, 0.0f), fn.floatArg(1, 0.0f)} : Point();
}

}  // namespace swfplayer
