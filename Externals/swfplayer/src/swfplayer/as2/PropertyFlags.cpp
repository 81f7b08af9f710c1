/*
 * Rewrites the low three attribute bits on an object's own members for a script call. Both masks
 * are worked out before any member is touched, because set and clear both being 0 switches the
 * call to hiding every member, whatever names were passed.
 */
#include "swfplayer/as2/PropertyFlags.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/player/Player.h"
#include "swfplayer/host/Root.h"

namespace swfplayer
{

namespace
{

constexpr int kAllFlags = 7;
/// Movies of this version clear every flag unless they say otherwise.
constexpr int kClearingVersion = 5;

int getFlagsToClear(const FunctionCall& fn)
{
    // With exactly three arguments the clear mask was left out, so the movie's version picks it;
    // without a player or a root it is 0.
    if (fn.nargs != 3)
        return fn.arg(3).toInt() & kAllFlags;
    const Root* root = fn.getPlayer() ? fn.getPlayer()->getRoot() : nullptr;
    return root && root->getMovieVersion() == kClearingVersion ? kAllFlags : 0;
}

}  // namespace

void asSetPropFlags(const FunctionCall& fn)
{
    ASObject* object = fn.arg(0).toObject();
    if (!object)
        return logError("error: assetpropflags for NULL object\n");

    const ASObject* names = fn.arg(1).toObject();
    int set = fn.arg(2).toInt() & kAllFlags;
    const int clear = getFlagsToClear(fn);
    if (set == 0 && clear == 0)
    {
        set = ASValue::kDontEnumerate;
        names = nullptr;
    }

    // Clearing comes before setting, so a bit in both masks ends up set: flags 3 with clear 1 and
    // set 5 give 7.
    const auto change = [=](ASValue& value) {
        value.setFlags(static_cast<uint8_t>((value.getFlags() & ~clear) | set));
    };
    if (!names)
    {
        for (auto& member : object->getMembers())
            change(member.value);
        return;
    }
    for (const auto& name : names->getMembers())
        if (ASValue* member = object->getMembers().getNoCase(name.value.getString()); member && name.value.isString())
            change(*member);
}

}  // namespace swfplayer
