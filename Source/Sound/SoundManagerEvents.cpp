/*
 * Turns the names of events and sounds into emitters and acts on those. The play calls go through
 * CreateEmitter: the event yields a sound id, the id a data source kept in m_dataSources, and the
 * source an emitter. The same map leads back from an id to its emitters, so a stop by name or id
 * reaches only sounds whose source is still held. Callbacks wait in m_endWatches until
 * CallBackEndedSounds finds their emitter done.
 */
#include "Sound/AudioEngine.h"
#include "Sound/SoundManager.h"

#include <algorithm>

namespace
{

/// Further emitters of one sound cannot be reached by its name or id.
constexpr int kMaxEmittersPerSound = 16;
constexpr float kUnloadFadeSeconds = 0.1f;

tny::DataHandle LoadInBackground(tny::DataSourceParams params)
{
    // The parameters came by value, so the flag is added to a copy and the caller's stay as the
    // pack gave them.
    params.loadFlags |= tny::kLoadAsync;
    return AudioEngine().LoadDataSource(params);
}

}  // namespace

SoundHandle SoundManager::CreateEmitter(std::string_view event, tny::EmitterParams& params)
{
    // Stays negative when the manager is not initialised, the name is empty or the pack has no
    // sound for the event; one test below covers these cases.
    int soundId = SoundHandle::kNoSound;
    if (m_initialized && !event.empty())
        m_soundPack.GetEventSoundUid(event, soundId);
    if (soundId < 0)
        return {};

    auto source = m_dataSources.find(soundId);
    if (source == m_dataSources.end())
    {
        tny::DataSourceParams sourceParams;
        if (!m_soundPack.GetDataSourceParams(soundId, sourceParams))
            return {};
        // Stored whether or not the load succeeds, so each sound is requested once and later plays
        // reuse the entry.
        source = m_dataSources.emplace(soundId, LoadInBackground(sourceParams)).first;
    }

    tny::TnyEngine& engine = AudioEngine();
    SoundHandle sound;
    sound.id = engine.GetUid(source->second);
    // Without emitter parameters the handle goes back with an id but no emitter, which is why the
    // play calls test HasEmitter.
    if (m_soundPack.GetEmitterParams(sound.id, params))
    {
        sound.emitter = engine.CreateEmitterAsync(source->second, params);
        engine.SetDSPEmitterParameter(sound.emitter, tny::TnyEngine::kOutputBusParameter, params.outputBus.c_str());
    }
    return sound;
}

SoundHandle SoundManager::PlaySound(std::string_view event, float fadeIn)
{
    tny::EmitterParams params;
    SoundHandle sound = CreateEmitter(event, params);
    if (sound.HasEmitter())
        AudioEngine().Play(sound.emitter, FadeOrDefault(fadeIn));
    return sound;
}

SoundHandle SoundManager::PlaySound3D(std::string_view event, const vector3df& position, float fadeIn)
{
    tny::EmitterParams params;
    SoundHandle sound = CreateEmitter(event, params);
    if (sound.HasEmitter())
    {
        // The position is set before Play, so that the sound does not start from another place.
        SetEmitterPosition(sound.emitter, position);
        AudioEngine().Play(sound.emitter, FadeOrDefault(fadeIn));
    }
    return sound;
}

SoundHandle SoundManager::PlaySoundWithCallback(std::string_view event, EndCallback onEnd, float fadeIn)
{
    SoundHandle sound = PlaySound(event, fadeIn);
    // Without an emitter there is nothing to watch, and onEnd is dropped without being called. The
    // caller can tell by HasEmitter.
    if (onEnd && sound.HasEmitter())
        m_endWatches[sound.emitter.GetId()] = {sound.emitter, std::move(onEnd)};
    return sound;
}

void SoundManager::StopSoundWithCallback(const SoundHandle& sound, float fade)
{
    CancelCallback(sound);
    StopEmitter(sound.emitter, fade);
}

void SoundManager::CancelCallback(const SoundHandle& sound)
{
    m_endWatches.erase(sound.emitter.GetId());
}

/// Asks instead of being notified: that keeps the callbacks on this thread, and also finds a sound whose load failed.
void SoundManager::CallBackEndedSounds()
{
    // The ids are collected first, because a callback that changed m_endWatches during the loop
    // over it could invalidate the iterator.
    std::vector<uint64_t> ended;
    for (const auto& [id, watch] : m_endWatches)
    {
        if (AudioEngine().IsDone(watch.emitter))
            ended.push_back(id);
    }
    // A callback may add and cancel others.
    for (const uint64_t id : ended)
    {
        // The entry leaves the map before its callback runs, so it runs once and may cancel
        // itself. If 5 and 9 have ended and the callback of 5 cancels 9, extracting 9 yields
        // nothing and it is skipped.
        if (const auto watch = m_endWatches.extract(id))
            watch.mapped().callback();
    }
}

void SoundManager::StopSound(std::string_view name, float fade)
{
    // A sound's name takes precedence, and the event of the same name is then neither reset nor
    // stopped.
    if (const int soundId = m_soundPack.GetSoundUid(name); soundId >= 0)
    {
        StopSoundById(soundId, fade);
        return;
    }
    m_soundPack.ResetEvent(name);
    for (const int soundId : GetSoundsOfEvent(name))
        StopSoundById(soundId, fade);
}

bool SoundManager::IsSoundPlaying(std::string_view name) const
{
    if (const int soundId = m_soundPack.GetSoundUid(name); soundId >= 0)
        return IsSoundIdPlaying(soundId);
    return std::ranges::any_of(GetSoundsOfEvent(name), [this](int soundId) { return IsSoundIdPlaying(soundId); });
}

void SoundManager::StopSoundById(int soundId, float fade)
{
    for (const tny::EmitterHandle& emitter : GetEmittersOf(soundId))
        StopEmitter(emitter, fade);
}

bool SoundManager::IsSoundIdPlaying(int soundId) const
{
    return std::ranges::any_of(GetEmittersOf(soundId),
                               [this](const tny::EmitterHandle& emitter) { return IsEmitterPlaying(emitter); });
}

std::vector<int> SoundManager::GetSoundsOfEvent(std::string_view event) const
{
    return m_soundPack.GetEventSounds(m_soundPack.GetEventUid(event));
}

std::vector<tny::EmitterHandle> SoundManager::GetEmittersOf(int soundId) const
{
    const auto source = m_dataSources.find(soundId);
    if (source == m_dataSources.end())
        return {};
    // The vector offers room for 16 handles and is then cut to the number that the engine wrote:
    // with three emitters it ends at size 3.
    std::vector<tny::EmitterHandle> emitters(kMaxEmittersPerSound);
    emitters.resize(AudioEngine().GetEmitterHandles(source->second, emitters.data(), kMaxEmittersPerSound));
    return emitters;
}

bool SoundManager::LoadSound(int soundId, bool force)
{
    tny::DataSourceParams params;
    if (!m_initialized || !m_soundPack.GetDataSourceParams(soundId, params))
        return false;
    // The flags hold other bits too, so only the masked part is compared. The result is true
    // although nothing was loaded.
    if (!force && (params.loadFlags & tny::kLoadConversionMask) == tny::kLoadStreamed)
        return true;

    tny::DataHandle source = LoadInBackground(params);
    if (!AudioEngine().IsValid(source))
        return false;
    // Reached only with a valid source, so unlike in CreateEmitter a failed load leaves the map as
    // it was.
    m_dataSources[soundId] = std::move(source);
    return true;
}

void SoundManager::PreloadSound(std::string_view event)
{
    for (const int soundId : GetSoundsOfEvent(event))
        LoadSound(soundId, true);
}

void SoundManager::UnloadSounds()
{
    // The emitters are found through m_dataSources, so the stops must come before the map is
    // cleared.
    for (const auto& [soundId, source] : m_dataSources)
        StopSoundById(soundId, kUnloadFadeSeconds);
    m_dataSources.clear();
}

bool SoundManager::IsEmitterPlaying(const tny::EmitterHandle& emitter) const
{
    return AudioEngine().IsPlaying(emitter);
}

void SoundManager::StopEmitter(const tny::EmitterHandle& emitter, float fade)
{
    if (!AudioEngine().IsDone(emitter))
        AudioEngine().Stop(emitter, FadeOrDefault(fade));
}

void SoundManager::PauseEmitter(const tny::EmitterHandle& emitter, float fade)
{
    AudioEngine().Pause(emitter, FadeOrDefault(fade));
}

void SoundManager::ResumeEmitter(const tny::EmitterHandle& emitter, float fade)
{
    AudioEngine().Resume(emitter, FadeOrDefault(fade));
}

void SoundManager::SetEmitterGain(const SoundHandle& sound, float gain, float fade)
{
    tny::EmitterParams params;
    // The pack's gain is looked up on every call, so repeated calls do not compound: 0.5 on a pack
    // gain of 0.8 gives 0.4 each time. A handle whose id has no parameters is left alone.
    if (m_soundPack.GetEmitterParams(sound.id, params))
        AudioEngine().SetGain(sound.emitter, gain * params.gain, fade < 0.0f ? tny::kDefaultFadeSeconds : fade);
}

void SoundManager::SetEmitterPitch(const tny::EmitterHandle& emitter, float pitch)
{
    AudioEngine().SetPitch(emitter, pitch);
}

void SoundManager::SetEmitterPosition(const tny::EmitterHandle& emitter, const vector3df& position)
{
    AudioEngine().Set3DEmitterPosition(emitter, position.X, position.Y, position.Z);
}

void SoundManager::SetEmitterVelocity(const tny::EmitterHandle& emitter, const vector3df& velocity)
{
    AudioEngine().Set3DEmitterVelocity(emitter, velocity.X, velocity.Y, velocity.Z);
}
