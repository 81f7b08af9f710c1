/*
 * Passes requests on to the sound singletons and keeps no state: voice-overs go to MusicManager,
 * which may decline them, and the rest goes to SoundManager.
 */
#include "Sound/GameRaceSounds.h"

#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"

void GameRaceSounds::PlaySound(const char* event)
{
    SoundManager::GetInstance().PlaySound(event);
}

void GameRaceSounds::PlayVoiceOver(const char* event)
{
    // Unforced, so the line is dropped during the tutorial race or while the cooldown after an
    // earlier line still runs.
    MusicManager::GetInstance().PlayVoiceOver(event, false);
}

void GameRaceSounds::PlayMusic(const char* event)
{
    SoundManager::GetInstance().PlayMusic(event, false, 0.0f);
}

void GameRaceSounds::ResumeMusic()
{
    SoundManager::GetInstance().PlayPreviousMusic(0.0f);
}

void GameRaceSounds::PlaySplineSound(const char* event, int splineId)
{
    // Starts without a fade of its own length, as the stop below does.
    SoundManager::GetInstance().PlaySplineSound(event, splineId, 0.0f);
}

void GameRaceSounds::StopNamedSounds(const char* event, int splineId)
{
    SoundManager::GetInstance().StopNamedSounds(event, splineId, 0.0f);
}

ReverbPreset GameRaceSounds::GetReverbPreset() const
{
    return SoundManager::GetInstance().GetReverbPreset();
}

void GameRaceSounds::SetReverbPreset(ReverbPreset preset, float transitionSeconds)
{
    SoundManager::GetInstance().SetReverbPreset(preset, transitionSeconds);
}
