/*
 * Samples animated values of a particle system straight from the key data of a scene file. A
 * channel knows the layout of one record's keys, and the animation passed to each call supplies
 * the block of keys for the wanted time. Sampling finds the block, searches its key times, decodes
 * the keys on either side and blends them. The component count fixed at creation bounds what
 * sampling reads from a key.
 */
#include "ombrel/collada/particlesystem/CParticleChannel.h"

#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/collada/animation/tracks/CAnimationTrackEx.h"
#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"

#include <algorithm>
#include <cmath>

namespace ombrel::collada::ps
{
namespace
{

// With a value offset of 4 and a stride of 16, key 3 starts 4 + 3 * 16 = 52 bytes into the buffer.
// The key is not checked here, so callers must keep it in range.
const std::byte* getKeyBytes(const SAnimation& record, const SAnimationKeyData& keys, int key)
{
    const SAnimationSampler& sampler = record.samplers[0];
    return keys.buffers[sampler.outputBuffer].bytes.get() + sampler.valueOffset +
           static_cast<size_t>(key) * sampler.valueStride;
}

/// The components of a key that the file was checked to hold: all that its sampler names, unless the record also
/// animates a target, whose track was checked for its own layout instead.
uint32_t getCheckedComponentCount(const SAnimation& record)
{
    const uint32_t stored = record.samplers[0].componentCount;
    const uint32_t size = record.getStoredComponentSize();
    const CAnimationTrackEx* track = getAnimationTrack(&record);
    // Size 0 must leave here, as the size is a divisor below.
    if (size == 0 || !track)
        return size == 0 ? 0 : stored;
    const CAnimationTrackEx::SKeyLayout layout = track->getKeyLayout();
    const uint32_t decodable = record.isQuantized() ? layout.quantizedCount : UINT32_MAX;
    // The smallest limit wins: 4 stored components in a checked key of 12 bytes, at 4 bytes each,
    // give 3. For unquantized keys the third limit is the largest integer and has no effect.
    return std::min({stored, layout.keySize / size, decodable});
}

}  // namespace

CParticleAnimation::CParticleAnimation(const CColladaDatabase& database, const SAnimationClip* clip)
    : m_database(database), m_clip(clip)
{
}

const SAnimationKeyData* CParticleAnimation::findKeys(float timeMs) const
{
    // Times far outside any clip are clamped by the holder; these bounds only keep the conversion defined.
    constexpr float kLatest = 2.0e9f;
    // The bound lies just under the largest 32-bit integer, 2147483647; converting a larger float,
    // or a NaN, would be undefined.
    const float time = std::isfinite(timeMs) ? std::clamp(timeMs, -kLatest, kLatest) : 0.0f;
    const std::lock_guard lock(m_mutex);
    return m_holder.findBlock(m_database, m_clip, static_cast<int32_t>(time));
}

std::unique_ptr<CParticleChannel> CParticleChannel::create(const SAnimation& record)
{
    if (!record.samplers)
        return nullptr;
    const uint32_t count = std::min<uint32_t>(getCheckedComponentCount(record), kMaxValues);
    if (count == 0)
        return nullptr;
    // The constructor is private, which rules out make_unique. The channel keeps a reference to
    // the record, so the record must outlive it.
    return std::unique_ptr<CParticleChannel>(new CParticleChannel(record, count));
}

float CParticleChannel::loadComponent(const std::byte* key, size_t index) const
{
    // Bytes are tested first and stay plain numbers from 0 to 255, without bias or scale.
    if (m_record.samplers[0].valueType == E_SAMPLED_TYPE::Byte)
        return static_cast<float>(loadValue<uint8_t>(key, index));
    if (!m_record.isQuantized())
        return loadValue<float>(key, index);
    const SAnimationQuantization& quantization = *m_record.quantization;
    const float stored = quantization.kind == E_KEY_KIND::Int8 ? static_cast<float>(loadValue<int8_t>(key, index))
                                                               : static_cast<float>(loadValue<int16_t>(key, index));
    // With a bias of 10 and a scale of 0.5, a stored -4 decodes to 8.
    return quantization.bias[index] + quantization.scale[index] * stored;
}

bool CParticleChannel::sample(const CParticleAnimation& animation, float timeMs, std::span<float> out) const
{
    // Replaced before the look-up, so that the block and the key search below use the same time.
    if (!std::isfinite(timeMs) || std::abs(timeMs) > 2.0e9f)  // a time made of the file's distances or periods
        timeMs = 0.0f;
    const SAnimationKeyData* keys = animation.findKeys(timeMs);
    if (!keys)
        return false;
    const SAnimationAccessor accessor{&m_record, keys};
    const SKeyPosition at = accessor.getKeyTimes().search(timeMs, m_record.samplers[0].isLinear());
    const size_t count = std::min<size_t>(m_componentCount, out.size());
    const std::byte* from = getKeyBytes(m_record, *keys, at.key);
    // The next key is touched only when the search asks for interpolation. Otherwise both ends are
    // the same key and the blend gives its value whatever t is.
    const std::byte* to = at.interpolate ? getKeyBytes(m_record, *keys, at.key + 1) : from;
    for (size_t i = 0; i < count; ++i)
    {
        const float a = loadComponent(from, i);
        const float b = loadComponent(to, i);
        // From 2 to 6 at t = 0.25 this gives 3.
        out[i] = a + (b - a) * at.t;
    }
    return true;
}

bool CParticleChannel::sampleBytes(const CParticleAnimation& animation, float timeMs, uint32_t& out) const
{
    // Unpacking the old value first lets bytes that the record lacks survive: with three
    // components, the highest byte comes back unchanged.
    std::array<float, kMaxValues> values{};
    for (size_t i = 0; i < 4; ++i)
        values[i] = static_cast<float>(out >> (8 * i) & 0xFF);
    if (!sample(animation, timeMs, values))
        return false;
    out = 0;
    for (size_t i = 0; i < 4; ++i)
        out |= static_cast<uint32_t>(values[i] >= 0.0f ? std::min(values[i], 255.0f) : 0.0f) << (8 * i);
    return true;
}

float CParticleChannel::getDurationMs(const CParticleAnimation& animation) const
{
    const SAnimationKeyData* keys = animation.findKeys(0.0f);
    if (!keys)
        return 0.0f;
    const CKeyTimes times = SAnimationAccessor{&m_record, keys}.getKeyTimes();
    // Each end is truncated before subtracting: keys at 10.9 and 20.2 give 20 - 10 = 10, not 9.
    return std::trunc(times.getMilliseconds(times.getCount() - 1)) - std::trunc(times.getMilliseconds(0));
}

int CParticleChannel::getKeyCount(const CParticleAnimation& animation) const
{
    const SAnimationKeyData* keys = animation.findKeys(0.0f);
    return keys ? SAnimationAccessor{&m_record, keys}.getKeyTimes().getCount() : 0;
}

int CParticleChannel::findKey(const CParticleAnimation& animation, float timeMs) const
{
    if (!std::isfinite(timeMs) || std::abs(timeMs) > 2.0e9f)
        timeMs = 0.0f;
    const SAnimationKeyData* keys = animation.findKeys(timeMs);
    // Searching without interpolation gives the key at or before the time, even for a linear
    // record.
    return keys ? SAnimationAccessor{&m_record, keys}.getKeyTimes().search(timeMs, false).key : 0;
}

float CParticleChannel::getKeyValue(const CParticleAnimation& animation, float timeMs, int key) const
{
    const SAnimationKeyData* keys = animation.findKeys(timeMs);
    if (!keys)
        return 0.0f;
    const int count = SAnimationAccessor{&m_record, keys}.getKeyTimes().getCount();
    // The key number counts within the block found for the time, so it belongs with a time of that
    // same block. Component 0 exists because create refuses records without components.
    return loadComponent(getKeyBytes(m_record, *keys, std::clamp(key, 0, count - 1)), 0);
}

}  // namespace ombrel::collada::ps
