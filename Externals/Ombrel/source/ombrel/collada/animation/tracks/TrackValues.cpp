/*
 * Combines rotations and visibility flags, which cannot be summed component by component. Values
 * come as a packed array with a parallel array of weights.
 */
#include "ombrel/collada/animation/tracks/TrackValues.h"

#include <cmath>

namespace ombrel::collada::animation_track
{
namespace
{

using core::quaternion;

quaternion scaleAngle(const quaternion& rotation, float factor)
{
    const core::vector3df axis(rotation.X, rotation.Y, rotation.Z);
    const float length = axis.getLength();
    // Next to no rotation leaves no usable axis, and acos is undefined beyond 1, so both cases
    // give the identity. Otherwise the angle is 2 acos(W): a W of 0 is a half turn, which a factor
    // of 0.5 makes a quarter turn.
    if (length <= core::kEpsilon || std::abs(rotation.W) > 1.0f)
        return {};
    return quaternion::fromAxisAngle(axis / length, factor * 2.0f * std::acos(rotation.W));
}

// False for a count of 0, so that blend then gives visible and add gives hidden.
bool hasWeightedValue(const void* values, const float* weights, int count, int32_t wanted)
{
    for (int i = 0; i < count; ++i)
    {
        if (weights[i] != 0.0f && loadValue<int32_t>(values, i) == wanted)
            return true;
    }
    return false;
}

}  // namespace

quaternion SRotationValues::blend(const void* values, const float* weights, int count)
{
    if (count == 0)
        return {};
    quaternion mean = loadValue<quaternion>(values);
    float total = weights[0];
    for (int i = 1; i < count; ++i)
    {
        total += weights[i];
        // Weights of 1, 1 and 2 give shares of 1/2 and then 2/4. A total of 0 is skipped, as the
        // share would divide by zero.
        if (total != 0.0f)
            mean.slerp(mean, loadValue<quaternion>(values, i), weights[i] / total);
    }
    return mean;
}

quaternion SRotationValues::add(const void* values, const float* weights, int count)
{
    quaternion result;
    for (int i = 0; i < count; ++i)
    {
        const quaternion rotation = loadValue<quaternion>(values, i);
        result *= weights[i] == 1.0f ? rotation : scaleAngle(rotation, weights[i]);
    }
    return result;
}

quaternion SRotationValues::subtract(const void* values)
{
    const quaternion difference = loadValue<quaternion>(values, 0).getConjugate() * loadValue<quaternion>(values, 1);
    if (difference.W >= 0.0f)
        return difference;
    // A quaternion and its negative are the same rotation, and a positive W is the shorter way
    // round. With W close to -1 there is hardly any rotation, so the identity is returned.
    return core::nearlyZero(1.0f - core::square(difference.W)) ? quaternion() : -difference;
}

void SRotationValues::getMotion(const void* samples, int count, SAnimationTrackHandlingType, void* out)
{
    const auto at = [samples](size_t sample) { return loadValue<quaternion>(samples, sample); };
    // Each pair of samples gives the change from its second to its first; across the end of a loop
    // the two partial changes are composed.
    quaternion motion = at(0) * at(1).getConjugate();
    if (count == kWrappedSampleCount)
        motion = motion * at(2) * at(3).getConjugate();
    storeValue(out, motion);
}

int32_t SVisibilityValues::blend(const void* values, const float* weights, int count)
{
    return !hasWeightedValue(values, weights, count, 0);
}

int32_t SVisibilityValues::add(const void* values, const float* weights, int count)
{
    return hasWeightedValue(values, weights, count, 1);
}

int32_t SVisibilityValues::subtract(const void* values)
{
    constexpr float kWeights[] = {-1.0f, 1.0f};
    // Only a weight of zero is left out, so the sign has no effect and the result is 1 if either
    // value is visible.
    return add(values, kWeights, 2);
}

}  // namespace ombrel::collada::animation_track
