#pragma once

#include "Sound/ReverbPreset.h"

/// The sounds that the race logic and the track's scripts ask for, by event name. The base is silent.
class RaceSounds
{
public:
    virtual ~RaceSounds() = default;

    /// Without a place and without a fade.
    virtual void PlaySound(const char* /*event*/) {}
    /// Not forced: it yields to a voice-over that is already queued.
    virtual void PlayVoiceOver(const char* /*event*/) {}

    virtual void PlayMusic(const char* /*event*/) {}
    /// Goes back to the race's own music.
    virtual void ResumeMusic() {}

    virtual void PlaySplineSound(const char* /*event*/, int /*splineId*/) {}
    virtual void StopNamedSounds(const char* /*event*/, int /*splineId*/) {}

    virtual ReverbPreset GetReverbPreset() const { return ReverbPreset::Exterior; }
    virtual void SetReverbPreset(ReverbPreset /*preset*/, float /*transitionSeconds*/) {}
};
