#pragma once

#include "Race/RaceSounds.h"

/// Plays what the race logic and the track's scripts ask for.
class GameRaceSounds final : public RaceSounds
{
public:
    void PlaySound(const char* event) override;
    void PlayVoiceOver(const char* event) override;
    void PlayMusic(const char* event) override;
    void ResumeMusic() override;
    void PlaySplineSound(const char* event, int splineId) override;
    void StopNamedSounds(const char* event, int splineId) override;
    ReverbPreset GetReverbPreset() const override;
    void SetReverbPreset(ReverbPreset preset, float transitionSeconds) override;
};
