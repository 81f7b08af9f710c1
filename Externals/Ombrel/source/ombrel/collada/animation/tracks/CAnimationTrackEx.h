#pragma once

#include "ombrel/collada/animation/tracks/SAnimationTrackHandlingType.h"

#include <cstddef>
#include <cstdint>

namespace ombrel::collada
{
struct SAnimation;
struct SAnimationAccessor;
struct SKeyPosition;

namespace animation_track
{
class CApplicatorInfo;
}

/// Room for one value of any track.
struct alignas(float) SAnimationValue
{
    std::byte bytes[20] = {};
};

enum E_TRANSFORM_FLAGS : uint32_t
{
    ETF_POSITION = 7,
    ETF_SCALE = 56,
    ETF_OTHER = 57,
    ETF_ROTATION = 64
};

/// Knows one kind of animated value: how its keys are decoded, how values combine, and how one is written into its
/// target. A track has no state; one instance serves every record and thread.
///
/// `values` are consecutive values and `out` has room for one; neither need be aligned. `target` and `info` are what
/// CAnimationBinding resolved for the channel. Each `apply` operation writes what its `get` twin computes.
class CAnimationTrackEx
{
public:
    using Info = animation_track::CApplicatorInfo;

    /// What the keys of a record must provide; files are checked against it.
    struct SKeyLayout
    {
        uint8_t keySize = 0;           ///< bytes
        uint8_t defaultValueSize = 0;  ///< bytes read from the default-value block
        uint8_t quantizedCount = 0;    ///< floats read from the scale and from the bias
    };

    virtual ~CAnimationTrackEx() = default;

    /// Bytes of one decoded value.
    virtual int getValueSize() const = 0;
    virtual SKeyLayout getKeyLayout() const = 0;
    virtual E_TRANSFORM_FLAGS getTransformFlags() const = 0;
    /// The neutral value.
    virtual void getDefaultValue(void* out) const = 0;

    /// The weights are not normalised here.
    virtual void getBlendedValue(const void* values, const float* weights, int count, void* out) const = 0;
    /// For additive blending: a weighted sum, or for rotations a composition.
    virtual void getAddedValue(const void* values, const float* weights, int count, void* out) const = 0;
    virtual void applyBlendedValue(const void* values, const float* weights, int count, void* target,
                                   const Info* info) const = 0;
    virtual void applyAddedValue(const void* values, const float* weights, int count, void* target,
                                 const Info* info) const = 0;

    /// The second of two values minus the first.
    virtual void getValueDifference(const void* values, void* out) const = 0;
    /// The motion over two values (now, before) or, across the end of a loop, four (end, before, now, restart).
    virtual void getMotionDelta(const void* values, int valueCount, void* out) const = 0;
    virtual void getMotionDeltaByComponent(const void* values, int valueCount, SAnimationTrackHandlingType modes,
                                           void* out) const = 0;

    virtual void getKeyValue(const SAnimationAccessor& keys, int key, void* out) const = 0;
    virtual void getInterpolatedKeyValue(const SAnimationAccessor& keys, int key0, int key1, float t,
                                         void* out) const = 0;
    virtual void applyKeyValue(const SAnimationAccessor& keys, int key, void* target, const Info* info) const = 0;
    virtual void applyInterpolatedKeyValue(const SAnimationAccessor& keys, int key0, int key1, float t, void* target,
                                           const Info* info) const = 0;

    /// The key, or the blend of two, that a search found.
    void getValueAt(const SAnimationAccessor& keys, const SKeyPosition& position, void* out) const;
    void applyValueAt(const SAnimationAccessor& keys, const SKeyPosition& position, void* target,
                      const Info* info) const;

    void getValue(const SAnimationAccessor& keys, float timeMs, void* out, bool interpolate) const;
    void applyValue(const SAnimationAccessor& keys, float timeMs, void* target, const Info* info,
                    bool interpolate) const;
    /// The search starts at `keyHint`, which receives the key that it finds.
    virtual void getValueFromHint(const SAnimationAccessor& keys, float timeMs, void* out, int& keyHint,
                                  bool interpolate) const;
    virtual void applyValueFromHint(const SAnimationAccessor& keys, float timeMs, void* target, const Info* info,
                                    int& keyHint, bool interpolate) const;

    virtual void applyGivenValue(const void* value, void* target, const Info* info) const = 0;
    /// Reads the target. Materials and morph weights cannot be read without their info, and leave `out` alone.
    virtual void getTargetValue(void* target, void* out) const = 0;
};

/// The track that plays a record; null when there is none for its target or its kind of keys.
const CAnimationTrackEx* getAnimationTrack(const SAnimation* animation);

}  // namespace ombrel::collada
