#pragma once

#include "ombrel/collada/animation/tracks/CAnimationTrackEx.h"
#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"
#include "ombrel/collada/animation/tracks/TrackValues.h"

#include <bit>

/// The forms in which keys are stored. `Stored` is the type of one stored element: a signed integer is quantised.
namespace ombrel::collada::animation_track
{

template <class Stored>
inline constexpr bool kIsQuantized = std::is_integral_v<Stored>&& std::is_signed_v<Stored>;

template <class Stored>
float decodeElement(const SAnimationAccessor& keys, Stored stored, size_t index = 0)
{
    if constexpr (kIsQuantized<Stored>)
    {
        const SAnimationQuantization& quantization = *keys.animation->quantization;
        return quantization.bias[index] + quantization.scale[index] * stored;
    }
    return stored;
}

template <class Stored>
float interpolateElement(const SAnimationAccessor& keys, int key0, int key1, float t)
{
    return core::lerp(decodeElement(keys, keys.readKey<Stored>(key0)), decodeElement(keys, keys.readKey<Stored>(key1)),
                      t);
}

/// Each key holds the whole value.
template <class ValuesType, class Stored>
struct SWholeKeys
{
    using Values = ValuesType;
    using Value = typename Values::Value;

    static constexpr size_t kCount = sizeof(Value) / (kIsQuantized<Stored> ? sizeof(float) : sizeof(Stored));
    static constexpr CAnimationTrackEx::SKeyLayout kLayout{kCount * sizeof(Stored), 0,
                                                           kIsQuantized<Stored> ? kCount : 0};

    static Value decode(const SAnimationAccessor& keys, int key)
    {
        if constexpr (kIsQuantized<Stored>)
        {
            const auto stored = keys.readKey<std::array<Stored, kCount>>(key);
            std::array<float, kCount> elements;
            for (size_t i = 0; i < kCount; ++i)
                elements[i] = decodeElement(keys, stored[i], i);
            return std::bit_cast<Value>(elements);
        }
        return keys.readKey<Value>(key);
    }

    static Value interpolate(const SAnimationAccessor& keys, int key0, int key1, float t)
    {
        return Values::interpolate(decode(keys, key0), decode(keys, key1), t);
    }
};

/// Each key holds one component; the others are those of the record's default value.
template <class ValuesType, class Stored, size_t kComponent>
struct SComponentKeys
{
    using Values = ValuesType;
    using Value = typename Values::Value;

    static constexpr CAnimationTrackEx::SKeyLayout kLayout{sizeof(Stored), sizeof(Value), kIsQuantized<Stored>};

    static Value decode(const SAnimationAccessor& keys, int key)
    {
        return complete(keys, decodeElement(keys, keys.readKey<Stored>(key)));
    }

    static Value interpolate(const SAnimationAccessor& keys, int key0, int key1, float t)
    {
        return complete(keys, interpolateElement<Stored>(keys, key0, key1, t));
    }

private:
    static Value complete(const SAnimationAccessor& keys, float component)
    {
        Value value = keys.readDefaultValue<Value>();
        value[kComponent] = toElement<typename Value::value_type>(component);
        return value;
    }
};

/// Each key holds an angle in radians about the axis that the record has as its default value. The angle is what is
/// interpolated, so two keys may be several turns apart.
template <class Stored>
struct SAngleKeys
{
    using Values = SRotationValues;

    static constexpr CAnimationTrackEx::SKeyLayout kLayout{sizeof(Stored), sizeof(core::vector3df),
                                                           kIsQuantized<Stored>};

    static core::quaternion decode(const SAnimationAccessor& keys, int key)
    {
        return rotate(keys, decodeElement(keys, keys.readKey<Stored>(key)));
    }

    static core::quaternion interpolate(const SAnimationAccessor& keys, int key0, int key1, float t)
    {
        return rotate(keys, interpolateElement<Stored>(keys, key0, key1, t));
    }

private:
    static core::quaternion rotate(const SAnimationAccessor& keys, float angle)
    {
        return core::quaternion::fromAxisAngle(keys.readDefaultValue<core::vector3df>(), angle);
    }
};

/// Each key is a float that means visible from 1 on.
struct SVisibilityKeys
{
    using Values = SVisibilityValues;

    static constexpr CAnimationTrackEx::SKeyLayout kLayout{sizeof(float), 0, 0};

    static int32_t decode(const SAnimationAccessor& keys, int key) { return keys.readKey<float>(key) >= 1.0f; }
    static int32_t interpolate(const SAnimationAccessor& keys, int key0, int, float) { return decode(keys, key0); }
};

}  // namespace ombrel::collada::animation_track
