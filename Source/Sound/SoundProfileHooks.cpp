/*
 * Passes each profile hook straight on to one of two singletons: readiness, group volumes and the
 * engine and effects levels go to `SoundManager`, voice-overs and the music track to
 * `MusicManager`. No state is kept here, so a getter answers what the manager reports at the
 * moment of the call.
 */
#include "Sound/SoundProfileHooks.h"

#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"

bool SoundProfileHooks::IsSoundReady() const
{
    return SoundManager::GetInstance().IsInitialized();
}

float SoundProfileHooks::GetGroupVolume(const char* group) const
{
    return SoundManager::GetInstance().GetGroupVolume(group);
}

void SoundProfileHooks::SetGroupVolume(const char* group, float volume, float fadeSeconds)
{
    SoundManager::GetInstance().SetGroupVolume(group, volume, fadeSeconds);
}

void SoundProfileHooks::SetEngineLevel(float volume)
{
    // This hook has no fade parameter, unlike `SetGroupVolume`, so the second argument is a fixed
    // zero.
    SoundManager::GetInstance().SetPlayerEngineVolume(volume, 0.0f);
}

void SoundProfileHooks::SetEffectsLevel(float volume)
{
    SoundManager::GetInstance().SetEffectsVolume(volume, 0.0f);
}

bool SoundProfileHooks::AreVoiceOversEnabled() const
{
    return MusicManager::GetInstance().AreVoiceOversEnabled();
}

void SoundProfileHooks::SetVoiceOversEnabled(bool enabled)
{
    MusicManager::GetInstance().SetVoiceOversEnabled(enabled);
}

void SoundProfileHooks::SetSelectedMusicTrack(int32_t track)
{
    MusicManager::GetInstance().SetSelectedTrack(track);
}

void SoundProfileHooks::PlayVoiceOver(const char* event)
{
    MusicManager::GetInstance().PlayVoiceOver(event, false);
}
