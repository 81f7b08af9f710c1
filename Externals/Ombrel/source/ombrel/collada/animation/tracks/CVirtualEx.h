/*
 * Implements the track interface by forwarding to static functions of the template arguments. Keys
 * decodes or interpolates stored keys, its Values combines decoded values, and Target writes a
 * result to its destination or reads one back. Each get operation stores into the caller's buffer
 * what its apply twin passes to the target. The class has no data of its own, so everything an
 * operation needs comes in through its arguments.
 */
#pragma once

#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/collada/animation/tracks/CAnimationTrackEx.h"

namespace ombrel::collada::animation_track
{

/// Makes a track of a key form (TrackKeys.h), the values that it names (TrackValues.h) and a kind of target
/// (TrackTargets.h). Each operation is one virtual call into code that is compiled for exactly that combination.
template <class Keys, class Target>
class CVirtualEx : public CAnimationTrackEx
{
public:
    using Values = typename Keys::Values;
    using Value = typename Values::Value;
    // Callers may reserve an SAnimationValue for the value of any track, so a larger one would
    // overrun their buffer. Five floats take 20 bytes and just fit.
    static_assert(sizeof(Value) <= sizeof(SAnimationValue));

    int getValueSize() const final { return sizeof(Value); }
    SKeyLayout getKeyLayout() const final { return Keys::kLayout; }
    // Taken from the target and not from the value, because the same form of value can be written
    // to different places.
    E_TRANSFORM_FLAGS getTransformFlags() const final { return Target::kTransformFlags; }
    // Results go out through storeValue because the buffer need not be aligned for Value.
    void getDefaultValue(void* out) const final { storeValue(out, Values::getNeutral()); }

    void getBlendedValue(const void* values, const float* weights, int count, void* out) const final
    {
        storeValue(out, Values::blend(values, weights, count));
    }

    void getAddedValue(const void* values, const float* weights, int count, void* out) const final
    {
        storeValue(out, Values::add(values, weights, count));
    }

    void applyBlendedValue(const void* values, const float* weights, int count, void* target,
                           const Info* info) const final
    {
        Target::write(target, info, Values::blend(values, weights, count));
    }

    // Left open to overriding, unlike its neighbours. A replacement should still write what
    // getAddedValue computes, as the interface promises.
    void applyAddedValue(const void* values, const float* weights, int count, void* target,
                         const Info* info) const override
    {
        Target::write(target, info, Values::add(values, weights, count));
    }

    void getValueDifference(const void* values, void* out) const final { storeValue(out, Values::subtract(values)); }

    void getMotionDelta(const void* values, int valueCount, void* out) const final
    {
        // The values write the output themselves here, so there is no returned value to store.
        Values::getMotion(values, valueCount, out);
    }

    void getMotionDeltaByComponent(const void* values, int valueCount, SAnimationTrackHandlingType modes,
                                   void* out) const final
    {
        Values::getMotion(values, valueCount, modes, out);
    }

    void getKeyValue(const SAnimationAccessor& keys, int key, void* out) const final
    {
        storeValue(out, Keys::decode(keys, key));
    }

    void getInterpolatedKeyValue(const SAnimationAccessor& keys, int key0, int key1, float t, void* out) const final
    {
        storeValue(out, Keys::interpolate(keys, key0, key1, t));
    }

    void applyKeyValue(const SAnimationAccessor& keys, int key, void* target, const Info* info) const final
    {
        Target::write(target, info, Keys::decode(keys, key));
    }

    void applyInterpolatedKeyValue(const SAnimationAccessor& keys, int key0, int key1, float t, void* target,
                                   const Info* info) const final
    {
        Target::write(target, info, Keys::interpolate(keys, key0, key1, t));
    }

    void applyGivenValue(const void* value, void* target, const Info* info) const final
    {
        // The given value may be unaligned, so it is copied into a proper Value first.
        Target::write(target, info, loadValue<Value>(value));
    }

    // The target decides whether anything is written; one that cannot be read without its info
    // leaves the output alone.
    void getTargetValue(void* target, void* out) const final { Target::template read<Value>(target, out); }
};

}  // namespace ombrel::collada::animation_track
