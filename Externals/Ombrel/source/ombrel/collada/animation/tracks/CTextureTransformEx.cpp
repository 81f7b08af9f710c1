/*
 * Builds a five-component texture transform out of samplers that each animate one component. A
 * component without a channel keeps the record's default. Access by key number uses one key for
 * all the samplers, while access by time through a hint searches each sampler separately. The
 * apply operations then turn the transform into a matrix and set it as a material parameter.
 */
#include "ombrel/collada/animation/tracks/CTextureTransformEx.h"

#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"
#include "ombrel/collada/effects/CValueSetter.h"

#include <algorithm>

namespace ombrel::collada::animation_track
{
namespace
{

using Transform = STextureTransformValues::Value;

/// The record's default value, with `sample(sampler)` for each animated component.
template <class Sample>
Transform gatherComponents(const SAnimationAccessor& keys, Sample sample)
{
    Transform value = keys.readDefaultValue<Transform>();
    const auto channels = keys.animation->channels.span();
    for (uint32_t i = 0; i < channels.size(); ++i)
    {
        // The channel's number is also its sampler's number. Its type, counted from the offset u
        // type, is the place in the value, which holds only for the types tested here.
        if (kTextureTransformTargets.contains(channels[i].type))
            value[channels[i].type - EAT_TEXTURE_OFFSET_U] = sample(i);
    }
    return value;
}

}  // namespace

Transform STextureTransformKeys::decode(const SAnimationAccessor& keys, int key)
{
    // The key was found in the first sampler; the others may have fewer.
    return gatherComponents(keys, [&](uint32_t sampler) {
        // A sampler with three keys that is asked for key 5 gives key 2, its last.
        return keys.readKey<float>(std::min(key, keys.getKeyTimes(sampler).getCount() - 1), sampler);
    });
}

Transform STextureTransformKeys::interpolate(const SAnimationAccessor& keys, int key0, int key1, float t)
{
    // Both transforms are complete before they are blended, so a sampler that has run out of keys
    // blends its last value with itself.
    return Values::interpolate(decode(keys, key0), decode(keys, key1), t);
}

Transform STextureTransformKeys::sample(const SAnimationAccessor& keys, float timeMs, bool interpolate)
{
    return gatherComponents(keys, [&](uint32_t sampler) {
        const SKeyPosition position = keys.findKey(timeMs, sampler);
        const float value = keys.readKey<float>(position.key, sampler);
        // Must come before the read of the next key, which does not exist after the last one.
        if (!position.interpolate || !interpolate)
            return value;
        return core::lerp(value, keys.readKey<float>(position.key + 1, sampler), position.t);
    });
}

void STextureMatrixTarget::write(void* target, const CApplicatorInfo* info, const Transform& value)
{
    const auto [offsetU, offsetV, degrees, scaleU, scaleV] = value;
    SMaterialParameterTarget::set(target, info, makeTextureMatrix({offsetU, offsetV, degrees, scaleU, scaleV}));
}

// The hint is neither read nor changed: a single key number cannot describe samplers whose keys
// lie at different times.
void CTextureTransformEx::getValueFromHint(const SAnimationAccessor& keys, float timeMs, void* out, int&,
                                           bool interpolate) const
{
    storeValue(out, STextureTransformKeys::sample(keys, timeMs, interpolate));
}

void CTextureTransformEx::applyValueFromHint(const SAnimationAccessor& keys, float timeMs, void* target,
                                             const Info* info, int&, bool interpolate) const
{
    STextureMatrixTarget::write(target, info, STextureTransformKeys::sample(keys, timeMs, interpolate));
}

}  // namespace ombrel::collada::animation_track
