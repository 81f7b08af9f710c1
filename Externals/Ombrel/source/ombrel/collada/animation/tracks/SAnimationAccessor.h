#pragma once

#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/collada/records/AnimationRecords.h"
#include "ombrel/core/Math.h"

namespace ombrel::collada
{

/// Where a time lies among the keys of a sampler.
struct SKeyPosition
{
    int key = 0;
    float t = 0.0f;            ///< fraction of the way to the next key
    bool interpolate = false;  ///< false: `key` alone is to be used
};

/// The result of the last key search, for records that share their key times.
struct SAnimationKeyCache
{
    SKeyPosition position;
    float lastTimeMs = -core::kFloatMax;
    bool enabled = false;
};

/// The key times of one sampler; there is at least one.
class CKeyTimes
{
public:
    CKeyTimes(E_KEY_TIME_ENCODING encoding, const std::byte* data, int count)
        : m_encoding(encoding), m_data(data), m_count(count)
    {
    }

    int getCount() const { return m_count; }
    /// In the unit of the encoding: frames or milliseconds.
    int32_t getStored(int key) const;
    float getMilliseconds(int key) const { return static_cast<float>(getStored(key)) * getUnit(); }
    /// Milliseconds per stored unit.
    float getUnit() const { return m_encoding == E_KEY_TIME_ENCODING::Milliseconds ? 1.0f : kFrameMilliseconds; }

    /// Without `linear` every key is held until the next. An unknown encoding always gives key 0.
    SKeyPosition search(float timeMs, bool linear) const;
    /// The same, but first tries the keys around `hint`, the key found last time.
    SKeyPosition searchFromHint(float timeMs, bool linear, int hint) const;

private:
    int getWholeMilliseconds(int key) const;
    int findKey(float storedTime) const;
    SKeyPosition locateAfter(int key, float timeMs, bool linear) const;

    E_KEY_TIME_ENCODING m_encoding;
    const std::byte* m_data;
    int m_count;
};

/// What a track reads the keys of one record through. It belongs to the caller, and to one thread.
struct SAnimationAccessor
{
    const SAnimation* animation = nullptr;
    const SAnimationKeyData* keyData = nullptr;  ///< of the segment that covers the time
    SAnimationKeyCache* keyCache = nullptr;      ///< may be null

    CKeyTimes getKeyTimes(uint32_t sampler = 0) const;

    /// Both go through the cache when it is enabled.
    SKeyPosition findKey(float timeMs, uint32_t sampler = 0) const;
    SKeyPosition findKeyFromHint(float timeMs, int hint) const;

    /// A key's value as it is stored.
    template <class T>
    T readKey(int key, uint32_t samplerIndex = 0) const
    {
        const SAnimationSampler& sampler = animation->samplers[samplerIndex];
        const std::byte* values = keyData->buffers[sampler.outputBuffer].bytes.get();
        return loadValue<T>(values + sampler.valueOffset + static_cast<size_t>(key) * sampler.valueStride);
    }

    template <class T>
    T readDefaultValue() const
    {
        return loadValue<T>(animation->defaults->value.get());
    }
};

}  // namespace ombrel::collada
