#pragma once

#include "ombrel/collada/animation/tracks/CVirtualEx.h"
#include "ombrel/collada/animation/tracks/TrackTargets.h"
#include "ombrel/collada/animation/tracks/TrackValues.h"

namespace ombrel::collada::animation_track
{

/// Offset u and v, rotation in degrees, scale u and v.
struct STextureTransformValues : SWeightedSumValues<5>
{
    static Value getNeutral() { return {0.0f, 0.0f, 0.0f, 1.0f, 1.0f}; }
};

/// One sampler and channel for each animated component; the others are those of the record's default value.
struct STextureTransformKeys
{
    using Values = STextureTransformValues;

    static constexpr CAnimationTrackEx::SKeyLayout kLayout{sizeof(float), sizeof(Values::Value), 0};

    static Values::Value decode(const SAnimationAccessor& keys, int key);
    static Values::Value interpolate(const SAnimationAccessor& keys, int key0, int key1, float t);
    /// Searches the keys of each component separately.
    static Values::Value sample(const SAnimationAccessor& keys, float timeMs, bool interpolate);
};

struct STextureMatrixTarget : STargetBase
{
    static void write(void* target, const CApplicatorInfo* info, const STextureTransformValues::Value& value);
};

/// Animates a texture matrix of a material: offset, then rotation and scale about the middle of the texture.
class CTextureTransformEx final : public CVirtualEx<STextureTransformKeys, STextureMatrixTarget>
{
public:
    void getValueFromHint(const SAnimationAccessor& keys, float timeMs, void* out, int& keyHint,
                          bool interpolate) const override;
    void applyValueFromHint(const SAnimationAccessor& keys, float timeMs, void* target, const Info* info, int& keyHint,
                            bool interpolate) const override;
};

}  // namespace ombrel::collada::animation_track
