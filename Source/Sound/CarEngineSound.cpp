/*
 * Turns a car's state in each frame into the inputs and gains of an engine layer and a tyre layer,
 * and for the player's car into up to two ambience loops. SetEnabled has the layers load their
 * banks; Update starts them once they are ready and goes no further until the engine layer has
 * started. The engine's inputs are filled first, because a skid copies its emitter and listener
 * from them. Two fades at file level hold the volumes that all cars share, and they move on in
 * StepSharedVolumes, not in Update.
 */
#include "Sound/CarEngineSound.h"

#include "App/Core/GameRandom.h"
#include "GameOptions/GameOptions.h"
#include "Sound/AudioEngine.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundNames.h"
#include "tny/System.h"

#include <algorithm>
#include <cmath>

namespace
{

using PlayMode = tny::VehicleSounds::PlayMode;

struct Range
{
    int min = 0;
    int max = 0;
};

/// What may happen on a shift into a gear. A kick raises the top of the engine's note, so that no two runs through
/// the gears sound alike. Chances are for `Roll`.
struct ShiftEffects
{
    int kickChance = 0;
    Range kickRpm;
    int wobbleChance = 0;
};

/// By gear, from reverse. The last row holds for all higher gears.
constexpr ShiftEffects kShiftEffects[] = {
    {20, {100, 100}, 0},  {50, {70, 180}, 50},  {50, {70, 180}, 50},
    {15, {100, 180}, 30}, {15, {100, 180}, 30}, {0, {100, 180}, 30},
};
constexpr int kNeutralKickChance = 60;
constexpr Range kNeutralKickRpm{70, 100};
constexpr Range kWobbleMs{300, 1000};

constexpr float kEngineGain = 0.602f;
constexpr int kEngineFadeInMs = 500;

constexpr float kFullGripPercent = 100.0f;
constexpr int kSkidFadeInMs = 200;
constexpr int kSkidFadeOutMs = 300;
constexpr int kGripResponseMs = 200;
constexpr int kQuickestGripResponseMs = 50;

constexpr float kSprayTopSpeedKmh = 300.0f;

LinearFade<float> g_engineVolume{1.0f};
LinearFade<float> g_effectsVolume{1.0f};

// Clamped at both ends: gear 0 or below reads the first row, and gear 7 reads the same last row as
// gear 5.
const ShiftEffects& EffectsOfGear(int gear)
{
    return kShiftEffects[std::clamp(gear, 0, static_cast<int>(std::size(kShiftEffects)) - 1)];
}

/// Succeeds `chance` + 1 times in a hundred.
bool Roll(int chance)
{
    return tny::Random() % 100 <= chance;
}

// Both ends can come up: {70, 180} gives 70 plus a remainder of 0 to 110, and {100, 100} gives
// 100. A max just below min would divide by zero.
int Draw(Range range)
{
    return range.min + GameRandomState.Next() % (range.max - range.min + 1);
}

int ToMilliseconds(float seconds)
{
    return static_cast<int>(seconds * 1000.0f);
}

tny::Vector3 ToAudio(const ombrel::core::vector3df& v)
{
    return {v.X, v.Y, v.Z};
}

void Place(tny::VehicleSoundsInputs& inputs, const VehicleSoundState& state, int dtMs)
{
    const tny::Vector3 listener = ToAudio(state.listenerPosition);
    inputs.emitter = {ToAudio(state.position), ToAudio(state.velocity), ToAudio(state.forward)};
    // The right side is built before it is assigned, so inputs.listener.position is still that of
    // the previous frame when the velocity is derived from it.
    inputs.listener = {.position = listener,
                       .velocity = ListenerVelocity(inputs.listener.position, listener, dtMs),
                       .orientation = {ToAudio(state.listenerForward), ToAudio(state.listenerUp)}};
}

// Linear between the two floors and the two ceilings, and held at the ends. With an input of 0 to
// 100, an output floor of 1000 and a ceiling of 5000, a speed of 25 gives 1000 + 25 * 4000 / 100 =
// 2000.
float MapEngineSpeed(const VehicleSoundState& state, float ceiling)
{
    // Equal input ends would divide by zero below.
    if (state.inputFloor == state.inputCeiling || state.engineSpeed < state.inputFloor)
        return state.outputFloor;
    if (state.engineSpeed > state.inputCeiling)
        return ceiling;
    const float inputRange = state.inputCeiling - state.inputFloor;
    return state.outputFloor + (state.engineSpeed - state.inputFloor) * (ceiling - state.outputFloor) / inputRange;
}

// A quick response takes longer the wider the gap: 50 ms for none, 50 + 40 * 150 / 100 = 110 ms
// for 40 percent, 200 ms for 100.
int GripResponseMs(float gapPercent, bool quick)
{
    if (!quick || gapPercent > kFullGripPercent)
        return kGripResponseMs;
    return static_cast<int>(kQuickestGripResponseMs +
                            gapPercent * (kGripResponseMs - kQuickestGripResponseMs) / kFullGripPercent);
}

// On the road the rumble grows from 30 to 80 km/h, so 55 km/h gives 0.5. Off the road it grows
// from 5 to 150 km/h and is scaled by the offroad amount. The absolute speed makes reversing count
// as well.
float InteriorGain(const VehicleSoundState& state)
{
    const auto rising = [speed = std::abs(state.speed)](float silentKmh, float fullKmh) {
        return std::clamp((speed - silentKmh) / (fullKmh - silentKmh), 0.0f, 1.0f);
    };
    return state.offroad > 0.0f ? rising(5.0f, 150.0f) * state.offroad : rising(30.0f, 80.0f);
}

}  // namespace

// Scales the engine of every car, not just the player's, since UpdateEngineGain applies it without
// looking at isPlayer.
void CarEngineSound::SetPlayerEngineVolume(float target, float seconds)
{
    g_engineVolume.Start(target, ToMilliseconds(seconds));
}

void CarEngineSound::SetEffectsVolume(float target, float seconds)
{
    g_effectsVolume.Start(target, ToMilliseconds(seconds));
}

// Called once per car instead, a fade of 100 ms would be over in 50 ms with two cars.
void CarEngineSound::StepSharedVolumes(int dtMs)
{
    g_engineVolume.Step(dtMs);
    g_effectsVolume.Step(dtMs);
}

CarEngineSound::CarEngineSound() : m_enhanced3D(GameOptions::GetBoolValue("use_enhanced_3d", true)) {}

CarEngineSound::~CarEngineSound()
{
    ReleaseAmbienceLoops();
}

void CarEngineSound::LoadBank(std::string path, std::string configuration)
{
    m_engineLayer.SetBank(std::move(path), std::move(configuration));
}

void CarEngineSound::LoadTyreBank(std::string path, std::string configuration)
{
    m_tyreLayer.SetBank(std::move(path), std::move(configuration));
}

// Creates empty handles only; the loops begin to sound in UpdateInteriorLoop and UpdateWaterLoop.
// Releasing first keeps a second call from dropping the handle of a loop that still plays.
void CarEngineSound::CreateAmbienceLoops(const VehicleSoundState& state)
{
    ReleaseAmbienceLoops();
    if (state.isPlayer)
        m_interiorLoop.emplace();
    if (state.isPlayer && state.raining)
        m_waterLoop.emplace();
}

void CarEngineSound::ReleaseAmbienceLoops()
{
    for (std::optional<SoundHandle>* loop : {&m_waterLoop, &m_interiorLoop})
    {
        if (*loop)
            SoundManager::GetInstance().StopEmitter((*loop)->emitter, 0.0f);
        loop->reset();
    }
}

bool CarEngineSound::SetEnabled(bool enabled)
{
    if (!enabled || !SoundManager::GetInstance().IsInitialized())
    {
        m_engineLayer.Discard();
        m_tyreLayer.Discard();
        return false;
    }
    // Both layers are started before the results are joined. Inside the && a refused engine bank
    // would keep the tyre bank from being loaded.
    const bool engineAccepted = StartEngineLayer();
    const bool tyresAccepted = StartTyreLayer();
    return engineAccepted && tyresAccepted;
}

bool CarEngineSound::StartEngineLayer()
{
    return m_engineLayer.Load();
}

bool CarEngineSound::StartTyreLayer()
{
    // A car without a tyre bank counts as accepted, so that SetEnabled does not report a refusal
    // for it.
    return !m_tyreLayer.HasBank() || m_tyreLayer.Load();
}

void CarEngineSound::Pause()
{
    for (tny::VehicleSounds* layer : {m_engineLayer.Get(), m_tyreLayer.Get()})
    {
        if (layer)
            layer->Pause();
    }
}

void CarEngineSound::Resume()
{
    for (tny::VehicleSounds* layer : {m_engineLayer.Get(), m_tyreLayer.Get()})
    {
        if (layer)
            layer->Resume();
    }
}

void CarEngineSound::Update(const VehicleSoundState& state, int dtMs)
{
    if (m_engineLayer.StartIfReady())
        OnEngineLayerReady();
    if (!m_engineLayer.IsStarted())
        return;

    // Kept before UpdateEngineSpeed overwrites them, because the wobble depends on how gear and
    // rpm changed in this frame.
    const int previousGear = m_engineParams.gear;
    const int previousRpm = m_engineParams.rpm;
    Place(m_engineParams, state, dtMs);
    UpdateEngineGain(dtMs);
    UpdateEngineSpeed(state);
    if (state.isPlayer)
        UpdateWobble(previousGear, previousRpm, dtMs);
    m_engineLayer->SetInputs(m_engineParams);

    UpdateTyreLayer(state, dtMs);
    UpdateInteriorLoop(state);
    UpdateWaterLoop(state);
}

void CarEngineSound::OnEngineLayerReady()
{
    tny::VehicleSounds::SetEnhanced3D(m_enhanced3D);
    // A fade starts from its present value, so it is set back to 0 here; otherwise an engine
    // loaded again would begin at the gain its ramp had reached.
    m_engineGainRamp = LinearFade(0.0f);
    m_engineGainRamp.Start(1.0f, kEngineFadeInMs);
    // Silent before it plays, so that the start is not heard at the layer's own gain ahead of the
    // ramp.
    m_engineLayer->SetGain(0.0f);
    m_engineLayer->Play(PlayMode::WithStartSound);
}

void CarEngineSound::OnTyreLayerReady()
{
    // Read before the first ApplyTyreGain, which overwrites the layer's gain and needs this value
    // as a factor.
    m_tyreBankGain = m_tyreLayer->GetGain();
}

void CarEngineSound::UpdateEngineGain(int dtMs)
{
    m_engineLayer->SetGain(g_engineVolume.GetValue() * m_engineGainRamp.GetValue() * kEngineGain);
    m_engineGainRamp.Step(dtMs);
}

void CarEngineSound::UpdateEngineSpeed(const VehicleSoundState& state)
{
    // Must come before the gear is stored below: it detects a shift by comparing the new gear with
    // the one still in m_engineParams.
    UpdateRpmCeiling(state);
    const float ceiling = m_rpmCeilingOverride > 0.0f ? m_rpmCeilingOverride : state.outputCeiling;
    m_engineParams.rpm = static_cast<int>(MapEngineSpeed(state, ceiling));
    m_engineParams.gear = state.gear;
    m_engineParams.loadOverride = state.loadOverride;
}

// A shift into a gear rolls for a kick; in neutral the player's car rolls when its rev pattern
// changes. The result lasts until the next roll, and a failed roll clears it. With an idle rpm of
// 6000 and a draw of 120 the note tops out at 6120.
void CarEngineSound::UpdateRpmCeiling(const VehicleSoundState& state)
{
    // A bank's "idle rpm" is where its note tops out.
    const auto kick = [this](int chance, Range rpm) {
        m_rpmCeilingOverride = Roll(chance) ? static_cast<float>(m_engineLayer->GetIdleRpm() + Draw(rpm)) : 0.0f;
    };
    if (state.gear == VehicleSoundState::kNeutralGear)
    {
        if (state.isPlayer && state.revPatternChanged)
            kick(kNeutralKickChance, kNeutralKickRpm);
    }
    else if (state.gear != m_engineParams.gear)
        kick(EffectsOfGear(state.gear).kickChance, EffectsOfGear(state.gear).kickRpm);
}

// Shifting up rolls for a wobble of 300 to 1000 ms, and shifting down ends it. Within a gear the
// time runs only while the rpm rises, so at a steady or falling rpm a wobble stays on and its
// remaining time is held.
void CarEngineSound::UpdateWobble(int previousGear, int previousRpm, int dtMs)
{
    const int gear = m_engineParams.gear;
    if (gear > previousGear)
        m_wobbleTimeMs = Roll(EffectsOfGear(gear).wobbleChance) ? Draw(kWobbleMs) : 0;
    else if (gear < previousGear)
        m_wobbleTimeMs = 0;
    else if (m_engineParams.rpm > previousRpm)
        m_wobbleTimeMs = std::max(0, m_wobbleTimeMs - dtMs);
    m_engineParams.wobble = m_wobbleTimeMs > 0;
}

void CarEngineSound::UpdateTyreLayer(const VehicleSoundState& state, int dtMs)
{
    if (m_tyreLayer.StartIfReady())
        OnTyreLayerReady();
    if (!m_tyreLayer.IsStarted())
        return;

    if (state.grip < 1.0f)
        Skid(state, dtMs);
    else
        FadeOutSkid();
    m_tyreGainFade.Step(dtMs);
}

void CarEngineSound::Skid(const VehicleSoundState& state, int dtMs)
{
    // Begun anew in each frame, the fade closes a share of the gap that is left.
    const float gripPercent = state.grip * kFullGripPercent;
    // The gap is measured from the value last sent. If that and the fade stand at 100 and the grip
    // is 0.5, a quick response lasts 125 ms, and a frame of 25 ms moves the fade to 90, which the
    // next frame sends.
    const float gap = std::abs(static_cast<float>(m_tyreParams.rpm) - gripPercent);
    m_tyreParamFade.Start(static_cast<int>(gripPercent), GripResponseMs(gap, state.quickTyreResponse));
    m_tyreParams.rpm = m_tyreParamFade.GetValue();
    m_tyreParams.gear = state.gear;
    m_tyreParams.emitter = m_engineParams.emitter;
    m_tyreParams.listener = m_engineParams.listener;

    // Started only when the direction changes. Begun anew in each frame, it would keep its full
    // duration ahead of it and only creep towards 1.
    if (m_tyreGainFade.GetTarget() != 1.0f)
        m_tyreGainFade.Start(1.0f, kSkidFadeInMs);
    ApplyTyreGain();
    m_tyreLayer->Play(PlayMode::WithStartSound);
    m_tyreLayer->SetInputs(m_tyreParams);
    m_tyreParamFade.Step(dtMs);
}

// Runs in each frame with full grip. UpdateTyreLayer steps the fade afterwards, so its end is seen
// one frame later, when ApplyTyreGain has already sent the gain of 0 and Stop cuts nothing
// audible.
void CarEngineSound::FadeOutSkid()
{
    using State = tny::VehicleSounds::State;
    const State state = m_tyreLayer->GetState();
    if (state == State::Idle || state == State::Stopping)
        return;

    if (state == State::Playing && m_tyreGainFade.GetTarget() != 0.0f)
        m_tyreGainFade.Start(0.0f, kSkidFadeOutMs);
    ApplyTyreGain();
    if (!m_tyreGainFade.IsActive())
        m_tyreLayer->Stop();
}

void CarEngineSound::ApplyTyreGain()
{
    m_tyreLayer->SetGain(m_tyreGainFade.GetValue() * g_effectsVolume.GetValue() * m_tyreBankGain);
}

// Plays in the cockpit view and stops in the other views. Without a preset the view is unknown,
// and the loop is left as it is.
void CarEngineSound::UpdateInteriorLoop(const VehicleSoundState& state)
{
    if (!state.isPlayer || !m_interiorLoop)
        return;

    // The reverb preset is what tells that the view is the cockpit's.
    SoundManager& sounds = SoundManager::GetInstance();
    const ReverbPreset preset = sounds.GetReverbPreset();
    const bool offroad = state.offroad > 0.0f;
    if (preset == ReverbPreset::InteriorCockpit)
    {
        // Road and offroad are different events, so a change of surface drops the old emitter and
        // its handle, and the check below can start the other one.
        if (offroad != m_interiorOffroad)
        {
            sounds.StopEmitter(m_interiorLoop->emitter, 0.0f);
            m_interiorLoop->Reset();
        }
        if (!sounds.IsEmitterPlaying(m_interiorLoop->emitter))
        {
            m_interiorLoop = sounds.PlaySound(offroad ? sound_event::kAmbienceCarInteriorOffroad
                                                      : sound_event::kAmbienceCarInterior);
        }
        sounds.SetEmitterGain(*m_interiorLoop, InteriorGain(state), SoundManager::kEngineDefaultFade);
    }
    else if (preset != ReverbPreset::None)
        sounds.StopEmitter(m_interiorLoop->emitter, 0.0f);
    m_interiorOffroad = offroad;
}

// The loop follows the car while it rains outside a tunnel below 300 km/h. Once stopped, it is
// started anew at the car's position as soon as these conditions hold again.
void CarEngineSound::UpdateWaterLoop(const VehicleSoundState& state)
{
    if (!state.isPlayer || !m_waterLoop)
        return;

    SoundManager& sounds = SoundManager::GetInstance();
    if (!state.raining || state.inTunnel || state.speed >= kSprayTopSpeedKmh)
        sounds.StopEmitter(m_waterLoop->emitter, 0.0f);
    else if (sounds.IsEmitterPlaying(m_waterLoop->emitter))
    {
        sounds.SetEmitterPosition(m_waterLoop->emitter, state.position);
        sounds.SetEmitterVelocity(m_waterLoop->emitter, state.velocity);
    }
    else
        m_waterLoop = sounds.PlaySound3D(sound_event::kAmbienceCarWater, state.position);
}
