#pragma once

#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/collada/animation/tracks/SAnimationTrackHandlingType.h"
#include "ombrel/core/Math.h"
#include "ombrel/core/quaternion.h"

#include <array>

/// The value layer of the tracks: all that depends only on the type of the value. See CVirtualEx.
namespace ombrel::collada::animation_track
{

/// The number of samples of a motion that crosses the end of a loop; otherwise there are two.
inline constexpr int kWrappedSampleCount = 4;

/// Bytes are truncated and wrap around; they are never clamped.
template <class Element>
Element toElement(float value)
{
    if constexpr (std::is_same_v<Element, float>)
        return value;
    else
        return static_cast<Element>(core::truncateToInt(value));
}

/// N floats or bytes that are combined one by one.
template <class Element, size_t N>
struct SVectorValues
{
    using Value = std::array<Element, N>;

    static Value getNeutral() { return {}; }

    static Value sum(const void* values, const float* weights, int count)
    {
        std::array<float, N> sums{};
        for (int i = 0; i < count; ++i)
        {
            const Value value = loadValue<Value>(values, i);
            for (size_t c = 0; c < N; ++c)
                sums[c] += weights[i] * value[c];
        }
        Value result;
        for (size_t c = 0; c < N; ++c)
            result[c] = toElement<Element>(sums[c]);
        return result;
    }

    /// The weight of a lone value is not applied.
    static Value blend(const void* values, const float* weights, int count)
    {
        return count == 1 ? loadValue<Value>(values) : sum(values, weights, count);
    }

    static Value add(const void* values, const float* weights, int count) { return blend(values, weights, count); }

    static Value interpolate(const Value& from, const Value& to, float t)
    {
        Value result;
        for (size_t c = 0; c < N; ++c)
            result[c] = toElement<Element>((1.0f - t) * from[c] + t * to[c]);
        return result;
    }

    static Value subtract(const void* values)
    {
        constexpr float kWeights[] = {-1.0f, 1.0f};
        return sum(values, kWeights, 2);
    }

    static void getMotion(const void* samples, int count, void* out)
    {
        for (size_t c = 0; c < N; ++c)
            storeValue(out, getChange(samples, count, c), c);
    }

    static void getMotion(const void* samples, int count, SAnimationTrackHandlingType modes, void* out)
    {
        const size_t now = count == kWrappedSampleCount ? 2 : 0;
        for (size_t c = 0; c < N; ++c)
        {
            if (modes.getMode(c) == SAnimationTrackHandlingType::EM_RELATIVE)
                storeValue(out, getChange(samples, count, c), c);
            else if (modes.getMode(c) == SAnimationTrackHandlingType::EM_ABSOLUTE)
                storeValue(out, loadValue<Element>(samples, now * N + c), c);
        }
    }

private:
    static Element getChange(const void* samples, int count, size_t c)
    {
        const auto at = [&](size_t sample) { return loadValue<Element>(samples, sample * N + c); };
        return static_cast<Element>(count == kWrappedSampleCount ? (at(0) - at(1)) + (at(2) - at(3)) : at(0) - at(1));
    }
};

template <size_t N>
using FloatValues = SVectorValues<float, N>;
template <size_t N>
using ByteValues = SVectorValues<uint8_t, N>;

struct SRotationValues
{
    using Value = core::quaternion;

    static Value getNeutral() { return {}; }
    /// Each rotation is mixed into the mean of those before it by its share of the weight so far.
    static Value blend(const void* values, const float* weights, int count);
    /// Composes the rotations in order, each with its angle scaled by its weight.
    static Value add(const void* values, const float* weights, int count);
    static Value interpolate(const Value& from, const Value& to, float t) { return Value().slerp(from, to, t); }
    /// The shorter rotation that leads from the first to the second.
    static Value subtract(const void* values);
    static void getMotion(const void*, int, void*) {}
    /// The modes are ignored: a rotation has no separate components.
    static void getMotion(const void* samples, int count, SAnimationTrackHandlingType modes, void* out);
};

/// The base of the values whose motion means nothing.
struct SWithoutMotion
{
    static void getMotion(const void*, int, void*) {}
    static void getMotion(const void*, int, SAnimationTrackHandlingType, void*) {}
};

/// N floats that are always a weighted sum, even of one value.
template <size_t N>
struct SWeightedSumValues : SWithoutMotion
{
    using Value = std::array<float, N>;

    static Value getNeutral() { return {}; }
    static Value blend(const void* values, const float* weights, int count)
    {
        return FloatValues<N>::sum(values, weights, count);
    }
    static Value add(const void* values, const float* weights, int count) { return blend(values, weights, count); }
    static Value subtract(const void* values) { return FloatValues<N>::subtract(values); }
    static Value interpolate(Value from, const Value& to, float t)
    {
        for (size_t c = 0; c < N; ++c)
            from[c] = core::lerp(from[c], to[c], t);
        return from;
    }
};

/// 1 for visible, 0 for hidden.
struct SVisibilityValues : SWithoutMotion
{
    using Value = int32_t;

    static Value getNeutral() { return 1; }
    /// Visible unless a value with some weight is hidden.
    static Value blend(const void* values, const float* weights, int count);
    /// Hidden unless a value with some weight is visible.
    static Value add(const void* values, const float* weights, int count);
    static Value subtract(const void* values);
};

}  // namespace ombrel::collada::animation_track
