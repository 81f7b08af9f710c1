/*
 * Turns a caller's requests into a target state and fades for one voice. Play, Stop, Pause and
 * Resume set m_target and the faders but leave the voice itself alone, and m_current holds what
 * the voice last reported. The setters likewise store values and change flags to be sent later.
 * Comparing the two states tells whether the emitter is playing, finished or dead. Public methods
 * lock m_mutex for the guarded state, and the private helpers here expect it to be held.
 */
#include "engine/Emitter.h"

#include "engine/DataSource.h"
#include "tny/Log.h"
#include "tny/System.h"
#include "tny/TnyEngine.h"

#include <cmath>

namespace tny
{
namespace
{

constexpr float kCentsPerOctave = 1200.0f;

float RandomBetween(float minimum, float maximum)
{
    constexpr int kSteps = 1000;
    // Gives one of 1001 evenly spaced values, both ends included: a remainder of 250 between -100
    // and 100 gives -50.
    return minimum + static_cast<float>(Random() % (kSteps + 1)) / kSteps * (maximum - minimum);
}

EmitterNotification ToNotification(PlayState state)
{
    switch (state)
    {
    // Owners have no notification for the initial state, so it is reported as stopped.
    case PlayState::Initial:
    case PlayState::Stopped: return EmitterNotification::Stopped;
    case PlayState::Playing: return EmitterNotification::Playing;
    case PlayState::Paused: return EmitterNotification::Paused;
    case PlayState::Error: break;
    }
    return EmitterNotification::Error;
}

}  // namespace

Emitter::Emitter(uint64_t id, DataSource& source, std::unique_ptr<DriverSourceInterface> voice,
                 const EmitterParams& params)
    : HandledObject(id), m_source(source), m_params(params),
      m_debugText(params.debugTag.text.substr(0, DebugTag::kMaxTextLength)), m_callback(params.callback),
      m_callbackUserData(params.callbackUserData), m_spatial{params.properties3D, params.position, params.velocity,
                                                             params.direction},
      m_voice(std::move(voice))
{
    m_spatial.properties.relativeToListener |= !params.is3D;
    // Marks every 3D property as changed, since the voice has been sent none of them yet.
    m_changed3D.set();
    SetGain(params.gain, 0.0f);
    SetPitch(params.pitch, 0.0f);
    // An empty name leaves m_pendingBus at its default, master.
    SetDSPParameter(TnyEngine::kOutputBusParameter, params.outputBus);
}

int Emitter::GetGroup() const
{
    return m_source.GetGroup();
}

void Emitter::Play(std::optional<float> fade)
{
    const ScopedLock lock(m_mutex);
    if (m_current == PlayState::Playing || m_target == PlayState::Playing)
        m_rewindRequested = true;
    // Read before m_target changes. An emitter told to pause fades in from the level it had
    // reached, any other from 0.
    const float from = m_target == PlayState::Paused ? m_playFader.Value() : 0.0f;
    m_playFader.Start(from, 1.0f, fade.value_or(m_params.defaultFadeIn));
    m_target = PlayState::Playing;

    // The random factor goes to the fader only. m_gain keeps the caller's value, so the variations
    // of repeated plays do not build up, and a later SetGain replaces the current one.
    if (m_params.randomGainEnabled)
        m_gainFader.Retarget(m_gain * RandomBetween(m_params.randomGainMin, m_params.randomGainMax), 0.0f);
    if (m_params.randomPitchEnabled)
    {
        // 1200 cents double the pitch, -1200 halve it and 0 leaves it alone.
        const float cents = RandomBetween(m_params.randomPitchMin, m_params.randomPitchMax);
        m_pitchFader.Retarget(m_pitch * std::exp2(cents / kCentsPerOctave), 0.0f);
    }
    Log(kLogNotice, "Playing emitter %lld. %s\n", LogId(), GetDebugText());
}

void Emitter::Refuse()
{
    const ScopedLock lock(m_mutex);
    StopLocked(0.0f);
    // Set by hand, because an emitter refused before it sounded would otherwise have no change to
    // report.
    m_stateChanged = true;
}

void Emitter::Stop(std::optional<float> fade)
{
    const ScopedLock lock(m_mutex);
    StopLocked(fade.value_or(m_params.defaultFadeOut));
}

void Emitter::StopLocked(float fade)
{
    // Already fading to a stop, so a further call may only bring the end closer.
    if (m_current == PlayState::Playing && m_target == PlayState::Stopped)
        ShortenFade(fade);
    else
        FadeOutTowards(PlayState::Stopped, fade);
    Log(kLogNotice, "Stopping emitter %lld. %s\n", LogId(), GetDebugText());
}

void Emitter::Pause(std::optional<float> fade)
{
    const ScopedLock lock(m_mutex);
    // Pausing an emitter that is stopping can shorten its fade, but the target remains the stop.
    if (m_target == PlayState::Playing)
        FadeOutTowards(PlayState::Paused, fade.value_or(m_params.defaultFadeOut));
    else if (m_target == PlayState::Paused || m_target == PlayState::Stopped)
        ShortenFade(fade.value_or(m_params.defaultFadeOut));
    Log(kLogNotice, "Pausing emitter %lld. %s\n", LogId(), GetDebugText());
}

void Emitter::Resume(std::optional<float> fade)
{
    const ScopedLock lock(m_mutex);
    // A resume does not undo a stop, even while the voice still reports that it is paused.
    if (m_target == PlayState::Paused || (m_current == PlayState::Paused && m_target != PlayState::Stopped))
    {
        m_target = PlayState::Playing;
        m_playFader.Retarget(1.0f, fade.value_or(m_params.defaultFadeOut));
    }
    Log(kLogNotice, "Resuming emitter %lld. %s\n", LogId(), GetDebugText());
}

void Emitter::FadeOutTowards(PlayState target, float fade)
{
    m_target = target;
    if (m_current == PlayState::Playing)
        m_playFader.Retarget(0.0f, fade);
    else
        m_playFader = {};  // Nothing is heard, so there is nothing to wait for.
}

void Emitter::ShortenFade(float fade)
{
    // With 2 s left, a fade of 0.5 s takes over and one of 3 s is ignored.
    if (fade < m_playFader.Remaining())
        m_playFader.Retarget(0.0f, fade);
}

void Emitter::SetGain(float gain, float fade)
{
    const ScopedLock lock(m_mutex);
    m_gain = gain;
    m_gainFader.Retarget(gain, fade);
    Log(kLogTrace, "Setting emitter %lld gain to %1.4f. %s\n", LogId(), gain, GetDebugText());
}

void Emitter::SetPitch(float pitch, float fade)
{
    const ScopedLock lock(m_mutex);
    m_pitch = pitch;
    m_pitchFader.Retarget(pitch, fade);
    Log(kLogTrace, "Setting emitter %lld pitch to %1.4f. %s\n", LogId(), pitch, GetDebugText());
}

void Emitter::SetPosition(const Vector3& position)
{
    const ScopedLock lock(m_mutex);
    m_spatial.position = position;
    m_changed3D.set(static_cast<size_t>(Source3DParameter::Position));
}

void Emitter::SetVelocity(const Vector3& velocity)
{
    const ScopedLock lock(m_mutex);
    m_spatial.velocity = velocity;
    m_changed3D.set(static_cast<size_t>(Source3DParameter::Velocity));
}

void Emitter::SetDSPParameter(int parameter, std::string_view value)
{
    if (parameter != TnyEngine::kOutputBusParameter)
    {
        Log(kLogNotice, "Emitter dsp parameter %d doesn't exist\n", parameter);
        return;
    }
    const ScopedLock lock(m_mutex);
    if (!value.empty())
        m_pendingBus = value;
}

void Emitter::SetCallback(EmitterStateChangeCallback callback, void* userData)
{
    const ScopedLock lock(m_mutex);
    m_callback = callback;
    m_callbackUserData = userData;
}

void Emitter::RequestState(std::string name)
{
    const ScopedLock lock(m_mutex);
    m_requestedStates.push_back(std::move(name));
}

SpatialSource Emitter::GetSpatial()
{
    const ScopedLock lock(m_mutex);
    return m_spatial;
}

bool Emitter::IsPlaying()
{
    const ScopedLock lock(m_mutex);
    return m_current == PlayState::Playing || m_target == PlayState::Playing;
}

bool Emitter::IsFinished() const
{
    // The states must agree, so an emitter that is still fading out, or was asked to play and has
    // not started, is not finished.
    return m_current == m_target && (m_current == PlayState::Initial || m_current == PlayState::Stopped);
}

bool Emitter::IsDone()
{
    const ScopedLock lock(m_mutex);
    return IsFinished();
}

bool Emitter::NeedsBankSlot()
{
    const ScopedLock lock(m_mutex);
    // A paused voice keeps its slot, while an emitter paused before it ever sounded needs none.
    return m_current == PlayState::Playing || m_target == PlayState::Playing || m_current == PlayState::Paused;
}

bool Emitter::IsDead()
{
    const ScopedLock lock(m_mutex);
    return m_current == PlayState::Error || (!IsReferenced() && IsFinished());
}

std::optional<Emitter::StateChange> Emitter::TakeStateChange()
{
    const ScopedLock lock(m_mutex);
    if (!m_stateChanged || !m_callback)
        return std::nullopt;
    m_stateChanged = false;
    // Returned by value, so the caller can run the callback without holding m_mutex. Several
    // changes since the last call come out as one, with the latest state.
    return StateChange{m_callback, m_callbackUserData, ToNotification(m_current)};
}

}  // namespace tny
