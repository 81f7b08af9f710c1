#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/collada/CColladaDatabase.h"
#include "ombrel/collada/animation/CAnimationStreamingManager.h"

#include <memory>
#include <mutex>
#include <span>

namespace ombrel::collada
{
struct SAnimation;
struct SAnimationClip;
}  // namespace ombrel::collada

namespace ombrel::collada::ps
{

/// The animation of a scene file's clip, through which every animated value of a particle system is sampled
/// (parameter 0). Times are milliseconds of the file's time line.
class CParticleAnimation : public IReferenceCounted
{
public:
    CParticleAnimation(const CColladaDatabase& database, const SAnimationClip* clip);

    const SAnimationClip* getClip() const { return m_clip; }
    /// The keys of the segment that covers the time, or null. They last until the next call.
    const SAnimationKeyData* findKeys(float timeMs) const;

private:
    CColladaDatabase m_database;
    const SAnimationClip* m_clip = nullptr;
    mutable std::mutex m_mutex;  ///< the holder is one animator's, and systems may be updated on several threads
    mutable CAnimationBlockHolder m_holder;
};

/// One named value of an emitter that a scene file animates: floats, or bytes such as a colour.
class CParticleChannel
{
public:
    static constexpr int kMaxValues = 8;

    /// Null when the record's keys are of a kind that particle values cannot take. Quantised keys are decoded.
    static std::unique_ptr<CParticleChannel> create(const SAnimation& record);

    /// Interpolated at the time; components that the record lacks stay as they are. False without keys.
    bool sample(const CParticleAnimation& animation, float timeMs, std::span<float> out) const;
    /// The same for byte values, packed from the lowest byte up, as a colour is.
    bool sampleBytes(const CParticleAnimation& animation, float timeMs, uint32_t& out) const;

    /// Milliseconds from the first key to the last, in whole milliseconds.
    float getDurationMs(const CParticleAnimation& animation) const;
    int getKeyCount(const CParticleAnimation& animation) const;
    /// The last key at or before the time; 0 for earlier times.
    int findKey(const CParticleAnimation& animation, float timeMs) const;
    /// The first component of a key of the keys that hold the time; the last key for a later one.
    float getKeyValue(const CParticleAnimation& animation, float timeMs, int key) const;

private:
    CParticleChannel(const SAnimation& record, uint32_t componentCount)
        : m_record(record), m_componentCount(componentCount)
    {
    }

    /// Component `index` of a key's value, decoded.
    float loadComponent(const std::byte* key, size_t index) const;

    const SAnimation& m_record;
    uint32_t m_componentCount = 0;  ///< what the file was checked to hold, at most kMaxValues
};

}  // namespace ombrel::collada::ps
