/*
 * Finds where a time lies among a sampler's keys. The search compares times in the stored unit,
 * then works out the fraction to the next key in whole milliseconds. A hinted search tries nearby
 * keys before it falls back to bisection. The accessor picks the sampler's time buffer and can
 * answer a repeated time from the cache.
 */
#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"

#include <algorithm>

namespace ombrel::collada
{
namespace
{

// Only the time is compared, not the record, sampler or hint, so users of one enabled cache must
// have the same key times.
template <class Search>
SKeyPosition searchThroughCache(SAnimationKeyCache* cache, float timeMs, Search search)
{
    if (!cache || !cache->enabled)
        return search();
    if (cache->lastTimeMs != timeMs)
    {
        cache->lastTimeMs = timeMs;
        cache->position = search();
    }
    return cache->position;
}

}  // namespace

int32_t CKeyTimes::getStored(int key) const
{
    switch (m_encoding)
    {
    case E_KEY_TIME_ENCODING::Frames8: return loadValue<uint8_t>(m_data, key);
    case E_KEY_TIME_ENCODING::Frames16: return loadValue<uint16_t>(m_data, key);
    case E_KEY_TIME_ENCODING::Milliseconds: return loadValue<int32_t>(m_data, key);
    }
    return 0;
}

int CKeyTimes::getWholeMilliseconds(int key) const
{
    return core::truncateToInt(getMilliseconds(key) + 0.5f);
}

int CKeyTimes::findKey(float storedTime) const
{
    // Starting at 1 makes key 0 the answer for times before the first key. For keys at 0, 10 and
    // 20 and time 15, high ends at 1, the last key not later than the time.
    int low = 1;
    int high = m_count - 1;
    while (low <= high)
    {
        const int middle = (low + high) / 2;
        if (storedTime < static_cast<float>(getStored(middle)))
            high = middle - 1;
        else
            low = middle + 1;
    }
    return high;
}

SKeyPosition CKeyTimes::locateAfter(int key, float timeMs, bool linear) const
{
    if (key == m_count - 1 || !linear)
        return {key};
    const int from = getWholeMilliseconds(key);
    const int to = getWholeMilliseconds(key + 1);
    // A hit on the key's millisecond needs no blend, and equal times would make the division below
    // divide by zero.
    if (core::truncateToInt(timeMs) == from || to == from)
        return {key};

    const float t = (timeMs - static_cast<float>(from)) / (static_cast<float>(to) - static_cast<float>(from));
    // Rounding can move the next key before the time: one at 33.4 ms counts as 33, so 33.2 gives a
    // fraction above 1.
    if (t >= 1.0f)
        return {key + 1, 1.0f, false};
    return t > 0.0f ? SKeyPosition{key, t, true} : SKeyPosition{key};
}

SKeyPosition CKeyTimes::search(float timeMs, bool linear) const
{
    if (getKeyTimeSize(m_encoding) == 0)
        return {};
    return locateAfter(findKey(timeMs / getUnit()), timeMs, linear);
}

SKeyPosition CKeyTimes::searchFromHint(float timeMs, bool linear, int hint) const
{
    if (getKeyTimeSize(m_encoding) == 0)
        return {};
    const float time = timeMs / getUnit();
    const auto timeOf = [this](int key) { return static_cast<float>(getStored(key)); };
    const int last = m_count - 1;

    // The hint may come from a longer set of keys, so it is brought into range before any read.
    int key = std::clamp(hint, 0, last);
    if (key > 0 && time < timeOf(key))
    {
        --key;
    }
    else
    {
        constexpr int kMaxStepsForward = 2;
        for (int step = 0; step < kMaxStepsForward && key < last && time >= timeOf(key + 1); ++step)
            ++key;
    }
    // The last key needs no check: the steps above leave it whenever the time is earlier.
    if (key < last && (time < timeOf(key) || time >= timeOf(key + 1)))
        key = findKey(time);
    return locateAfter(key, timeMs, linear);
}

CKeyTimes SAnimationAccessor::getKeyTimes(uint32_t samplerIndex) const
{
    const SAnimationSampler& sampler = animation->samplers[samplerIndex];
    const SAnimationKeyBuffer& times = keyData->buffers[sampler.inputBuffer];
    const uint32_t timeSize = getKeyTimeSize(sampler.timeEncoding);
    // Without stored times the count is 1, which keeps the promise of at least one key and avoids
    // dividing by zero.
    return {sampler.timeEncoding, times.bytes.get(), timeSize != 0 ? static_cast<int>(times.size / timeSize) : 1};
}

SKeyPosition SAnimationAccessor::findKey(float timeMs, uint32_t sampler) const
{
    return searchThroughCache(
        keyCache, timeMs, [&] { return getKeyTimes(sampler).search(timeMs, animation->samplers[sampler].isLinear()); });
}

SKeyPosition SAnimationAccessor::findKeyFromHint(float timeMs, int hint) const
{
    return searchThroughCache(keyCache, timeMs, [&] {
        return getKeyTimes().searchFromHint(timeMs, animation->samplers[0].isLinear(), hint);
    });
}

}  // namespace ombrel::collada
