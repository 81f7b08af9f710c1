/*
 * Runs the sounds that last while they are requested: the one music slot and the track sounds in
 * m_splineSounds. Both count their requests and stop the emitter when the count runs out. A track
 * sound with a spline starts at the point nearest to the camera, and UpdateSplineSounds then moves
 * it along. StopEffects and StopAll override the counts, so open requests are forgotten.
 */
#include "Data/SfxSplineManager.h"
#include "Sound/AudioEngine.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundNames.h"

#include <algorithm>

namespace
{

/// The share of its previous position that a track sound keeps in each frame.
float TrailingWeight(float speedKmh)
{
    constexpr float kFromKmh = 60.0f;
    constexpr float kFullKmh = 150.0f;
    constexpr float kMaxWeight = 0.8f;
    // Rises evenly from 0 at 60 km/h to 0.8 at 150. At 105 it is 45 * 0.8 / 90 = 0.4.
    return (std::clamp(speedKmh, kFromKmh, kFullKmh) - kFromKmh) * kMaxWeight / (kFullKmh - kFromKmh);
}

}  // namespace

void SoundManager::PlayMusic(std::string event, bool force, float fadeIn)
{
    if (!event.empty() && event == m_musicName)
    {
        ++m_musicRefCount;
        return;
    }
    // With A requested twice, a first unforced request for B lowers the count to 1 and A plays on.
    // A second one ends A and starts B with a count of 1.
    if (!StopMusic(force))
        return;
    ++m_musicRefCount;
    m_musicName = std::move(event);
    m_music = PlaySound(m_musicName, fadeIn);
}

bool SoundManager::StopMusic(bool force)
{
    // A stop with no request open takes the count to -1 and passes on; the reset to 0 below
    // repairs it.
    if (--m_musicRefCount > 0 && !force)
        return false;
    StopEmitter(m_music.emitter, 0.0f);
    m_previousMusicName = force ? std::string() : m_musicName;
    m_music.Reset();
    m_musicName.clear();
    m_musicRefCount = 0;
    return true;
}

void SoundManager::PlayPreviousMusic(float fadeIn)
{
    // The name is copied into the parameter, which matters because StopMusic overwrites
    // m_previousMusicName before the event is played.
    PlayMusic(m_previousMusicName, false, fadeIn);
}

void SoundManager::SetMusicGain(float gain)
{
    SetEmitterGain(m_music, gain, kEngineDefaultFade);
}

void SoundManager::PlaySplineSound(std::string_view event, int splineId, float fadeIn)
{
    const int eventId = m_initialized ? m_soundPack.GetEventUid(event) : -1;
    if (eventId < 0)
        return;
    const auto playing = m_splineSounds.find(eventId);
    if (playing != m_splineSounds.end() && playing->second.front().splineId == splineId)
    {
        ++playing->second.front().refCount;
        return;
    }

    SoundInfo info;
    // Assigning through the base part fills in only the id and emitter, and leaves the fields of
    // SoundInfo alone.
    SoundHandle& sound = info;
    if (splineId < 0)
        sound = PlaySound(event, fadeIn);
    else
    {
        const SfxSplineManager& splines = SfxSplineManager::GetInstance();
        // An unknown spline leaves before anything is recorded, so there is no request to take
        // back.
        if (!splines.HasSpline(splineId))
            return;
        const vector3df camera = GetContext().GetCamera().value_or(ListenerPlacement{}).position;
        sound = PlaySound3D(event, splines.GetClosestPoint(splineId, camera), fadeIn);
    }
    // Recorded even when nothing sounds, so that the requests balance.
    info.name = event;
    info.refCount = 1;
    info.splineId = splineId;
    m_splineSounds[eventId].push_back(std::move(info));
}

void SoundManager::StopNamedSounds(std::string_view event, int splineId, float fade)
{
    const auto playing = m_splineSounds.find(m_soundPack.GetEventUid(event));
    if (playing == m_splineSounds.end())
        return;

    std::vector<SoundInfo>& sounds = playing->second;
    for (SoundInfo& sound : sounds)
    {
        if (sound.splineId == splineId && --sound.refCount < 1)
            StopEmitter(sound.emitter, fade);
    }
    std::erase_if(sounds, [](const SoundInfo& sound) { return sound.refCount < 1; });
    // Keeps the rule that no vector is empty, on which the call to front() in PlaySplineSound
    // relies.
    if (sounds.empty())
        m_splineSounds.erase(playing);
}

void SoundManager::UpdateSplineSounds(float speedKmh)
{
    const std::optional<ListenerPlacement> camera = m_splineSounds.empty() ? std::nullopt : GetContext().GetCamera();
    if (!camera)
        return;

    const float kept = TrailingWeight(speedKmh);
    for (const auto& [eventId, sounds] : m_splineSounds)
    {
        for (const SoundInfo& sound : sounds)
        {
            if (sound.splineId == SoundInfo::kNoSpline)
                continue;
            vector3df previous;
            AudioEngine().Get3DEmitterPosition(sound.emitter, previous.X, previous.Y, previous.Z);
            const vector3df nearest = SfxSplineManager::GetInstance().GetClosestPoint(sound.splineId, camera->position);
            // At 105 km/h, with 0.4 kept, a sound at 10 whose nearest point is 20 moves to 16 and
            // in the next frame to 18.4. Up to 60 km/h it jumps straight to 20.
            SetEmitterPosition(sound.emitter, previous * kept + nearest * (1.0f - kept));
        }
    }
}

void SoundManager::StopLoopedSounds(float fade)
{
    for (const auto& [eventId, sounds] : m_splineSounds)
    {
        for (const SoundInfo& sound : sounds)
            StopEmitter(sound.emitter, fade);
    }
    // The counts go too, so a later StopNamedSounds finds no entry and returns.
    m_splineSounds.clear();
}

void SoundManager::StopEffects(float fade)
{
    // The music slot stops at once; the fade applies only to the two calls below.
    StopMusic(true);
    StopLoopedSounds(fade);
    AudioEngine().StopGroup(sound_group::kEffects, FadeOrDefault(fade));
}

void SoundManager::StopAll(float fade, bool keepGroups)
{
    MusicManager::GetInstance().StopMusic(fade);
    StopMusic(true);
    StopLoopedSounds(fade);
    if (!keepGroups)
        AudioEngine().StopGroup(sound_group::kMaster, FadeOrDefault(fade));
    m_pauseCount = 0;
}
