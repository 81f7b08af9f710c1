#pragma once

#include "tny/TnyEngine.h"

/// The auxiliary bus that carries the reverb. The cars' engines and tyres play through it.
inline constexpr const char* kReverbBus = "AUX1";

/// Stands in for a frame time of 0 where a velocity is derived from it.
inline constexpr float kNominalFrameMs = 33.0f;

/// For this folder only. Before `SoundManager::Init` and after `Shutdown` the engine accepts every call and is silent.
inline tny::TnyEngine& AudioEngine()
{
    return *tny::TnyEngine::GetTnyEngine();
}

/// A fade of 0 leaves the choice to the sound, whose own fade is just long enough not to click.
inline std::optional<float> FadeOrDefault(float seconds)
{
    return seconds == 0.0f ? std::nullopt : std::optional(seconds);
}

/// In units per millisecond. The engine reads units per second, so the listener adds next to nothing to the Doppler
/// shift, and a cut of the camera is not heard. It points the way the listener moved: the other way round, a listener
/// who closes on a car would hear it lower.
template <class Vector>
Vector ListenerVelocity(const Vector& previous, const Vector& current, int dtMs)
{
    return (current - previous) / (dtMs == 0 ? kNominalFrameMs : static_cast<float>(dtMs));
}
