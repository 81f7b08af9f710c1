/*
 * Joins the key search to the decoding that each kind of track supplies. A time is first turned
 * into a key position by the accessor, and that position then selects either one key or the blend
 * of two. The hinted forms also hand the found key back, so that the caller can pass it in at the
 * next call.
 */
#include "ombrel/collada/animation/tracks/CAnimationTrackEx.h"

#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"

namespace ombrel::collada
{
namespace
{

SKeyPosition holdUnless(bool interpolate, SKeyPosition position)
{
    // Can only turn blending off: a position that the search settled on a single key stays that
    // way even when interpolation is asked for.
    position.interpolate = position.interpolate && interpolate;
    return position;
}

}  // namespace

void CAnimationTrackEx::getValueAt(const SAnimationAccessor& keys, const SKeyPosition& position, void* out) const
{
    // Reading key + 1 relies on the search, which sets this flag only for a key that has a
    // successor.
    if (position.interpolate)
        getInterpolatedKeyValue(keys, position.key, position.key + 1, position.t, out);
    else
        getKeyValue(keys, position.key, out);
}

void CAnimationTrackEx::applyValueAt(const SAnimationAccessor& keys, const SKeyPosition& position, void* target,
                                     const Info* info) const
{
    if (position.interpolate)
        applyInterpolatedKeyValue(keys, position.key, position.key + 1, position.t, target, info);
    else
        applyKeyValue(keys, position.key, target, info);
}

void CAnimationTrackEx::getValue(const SAnimationAccessor& keys, float timeMs, void* out, bool interpolate) const
{
    getValueAt(keys, holdUnless(interpolate, keys.findKey(timeMs)), out);
}

void CAnimationTrackEx::applyValue(const SAnimationAccessor& keys, float timeMs, void* target, const Info* info,
                                   bool interpolate) const
{
    applyValueAt(keys, holdUnless(interpolate, keys.findKey(timeMs)), target, info);
}

void CAnimationTrackEx::getValueFromHint(const SAnimationAccessor& keys, float timeMs, void* out, int& keyHint,
                                         bool interpolate) const
{
    const SKeyPosition position = keys.findKeyFromHint(timeMs, keyHint);
    // Stored before interpolation is ruled out, since the next search needs the key in either
    // case.
    keyHint = position.key;
    getValueAt(keys, holdUnless(interpolate, position), out);
}

void CAnimationTrackEx::applyValueFromHint(const SAnimationAccessor& keys, float timeMs, void* target, const Info* info,
                                           int& keyHint, bool interpolate) const
{
    const SKeyPosition position = keys.findKeyFromHint(timeMs, keyHint);
    keyHint = position.key;
    applyValueAt(keys, holdUnless(interpolate, position), target, info);
}

}  // namespace ombrel::collada
