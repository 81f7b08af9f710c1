#include "ombrel/collada/particlesystem/CParticleChannel.h"

#include "ombrel/collada/animation/UnalignedValue.h"
#include "ombrel/collada/animation/tracks/SAnimationAccessor.h"

#include <algorithm>
#include <cmath>

namespace ombrel::collada::ps
{
namespace
{

const std::byte* getKeyBytes(const SAnimation& record, const SAnimationKeyData& keys, int key)
{
    const SAnimationSampler& sampler = record.samplers[0];
    return keys.buffers[sampler.outputBuffer].bytes.get() + sampler.valueOffset +
           static_cast<size_t>(key) * sampler.valueStride;
}

uint32_t getComponentCount(const SAnimation& record)
{
    return std::min<uint32_t>(record.samplers[0].componentCount, CParticleChannel::kMaxValues);
}

bool isByteChannel(const SAnimation& record)
{
    return record.samplers[0].valueType == E_SAMPLED_TYPE::Byte;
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
    const float time = std::isfinite(timeMs) ? std::clamp(timeMs, -kLatest, kLatest) : 0.0f;
    const std::lock_guard lock(m_mutex);
    return m_holder.findBlock(m_database, m_clip, static_cast<int32_t>(time));
}

std::unique_ptr<CParticleChannel> CParticleChannel::create(const SAnimation& record)
{
    if (!record.samplers || record.quantization || record.samplers[0].componentCount == 0)
        return nullptr;
    return std::unique_ptr<CParticleChannel>(new CParticleChannel(record));
}

bool CParticleChannel::sample(const CParticleAnimation& animation, float timeMs, std::span<float> out) const
{
    if (!std::isfinite(timeMs) || std::abs(timeMs) > 2.0e9f)  // a time made of the file's distances or periods
        timeMs = 0.0f;
    const SAnimationKeyData* keys = animation.findKeys(timeMs);
    if (!keys)
        return false;
    const SAnimationAccessor accessor{&m_record, keys};
    const SKeyPosition at = accessor.getKeyTimes().search(timeMs, m_record.samplers[0].isLinear());
    const size_t count = std::min<size_t>(getComponentCount(m_record), out.size());
    const std::byte* from = getKeyBytes(m_record, *keys, at.key);
    const std::byte* to = at.interpolate ? getKeyBytes(m_record, *keys, at.key + 1) : from;
    for (size_t i = 0; i < count; ++i)
    {
        const float a =
            isByteChannel(m_record) ? static_cast<float>(loadValue<uint8_t>(from, i)) : loadValue<float>(from, i);
        const float b =
            isByteChannel(m_record) ? static_cast<float>(loadValue<uint8_t>(to, i)) : loadValue<float>(to, i);
        out[i] = a + (b - a) * at.t;
    }
    return true;
}

bool CParticleChannel::sampleBytes(const CParticleAnimation& animation, float timeMs, uint32_t& out) const
{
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
    return keys ? SAnimationAccessor{&m_record, keys}.getKeyTimes().search(timeMs, false).key : 0;
}

float CParticleChannel::getKeyValue(const CParticleAnimation& animation, float timeMs, int key) const
{
    const SAnimationKeyData* keys = animation.findKeys(timeMs);
    if (!keys)
        return 0.0f;
    const int count = SAnimationAccessor{&m_record, keys}.getKeyTimes().getCount();
    const std::byte* value = getKeyBytes(m_record, *keys, std::clamp(key, 0, count - 1));
    return isByteChannel(m_record) ? static_cast<float>(loadValue<uint8_t>(value)) : loadValue<float>(value);
}

}  // namespace ombrel::collada::ps
