/*
 * Turns one car's physics state into sound: engine and tyre noise, a looping ground or wall-grind
 * sound, impact hits and the pass-by of other cars. InitSounds loads the banks and creates the
 * slots, and a missing slot keeps a car out of that kind of sound: the player's car gets the
 * surface slot, other cars the pass-by slot. UpdateSounds then runs the four updates while
 * m_soundEnabled is set. The running loop is known by m_surfaceSoundId, where -1 means none.
 * SwitchSoundsOff destroys the slots, so their sounds need InitSounds again.
 */
#include "Render/Car/RaceCar.h"

#include "Data/Templates.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Race/Control/CarControls.h"
#include "Race/Physics/CarData.h"
#include "Race/RaceServices.h"
#include "Race/RaceSounds.h"
#include "Render/Car/RaceCarScene.h"
#include "Sound/SoundManager.h"
#include "ombrel/scene/ISceneNode.h"

#include <cmath>

using namespace ombrel;

namespace
{

// Indexed by the template's m_value1, so the order is bound to the car data and new banks belong
// at the end. An index outside 0 to 21 takes entry kDefaultEngineBank, Audi_R8_V10.
constexpr std::array<const char*, 22> kEngineBanks = {
    "4CYL_NA",
    "4CYL_TURBO",
    "ALFA8C_V8",
    "Audi_R8_V10",
    "ELECTRIC",
    "M3_GT2_V8",
    "Ferrari_Italia_458_V8",
    "FORD_F450",
    "Formula_One",
    "V6_NA",
    "V6_NA_Turbo",
    "V8_Z06",
    "V8_Ruf",
    "V8_Supercar",
    "V12_Lamborghini",
    "Veyron_16W_Turbo",
    "4CYL_Mini_Cooper",
    "4CYL_Mini_Cooper_Turbo",
    "4CYL_RT2000",
    "4CYL_RT2000_Turbo",
    "Mazda_Triple_Rotary",
    "V12_Ferrari_F1612",
};
constexpr int kDefaultEngineBank = 3;
/// The make whose cockpit view has no interior to echo in.
constexpr int kCockpitlessBodyClass = 8;
constexpr float kIdleRpm = 1000.0f;
constexpr int kBankIdleParam = 17;
constexpr int kBankLimitParam = 18;
constexpr int kListenerCameraMode = 21;

// Surface loops, by the kind of ground they answer; the ids are the ground's flag bits.
constexpr int kWallGrindId = 0;
constexpr int kGrassId = 16;
constexpr int kSandId = 32;
constexpr int kMudId = 2048;
constexpr int kApronId = 256;
constexpr int kRainId = 128;
constexpr int kAsphaltId = 4;
constexpr int kBricksId = 8;
constexpr int kWoodId = 4096;
constexpr int kOffTrackVoiceMs = 2000;
constexpr float kDefaultFade = -0.1f;
constexpr float kLoopStopFade = 0.1f;

constexpr uint32_t kCarContactFlags = 0xF00;
constexpr int kPassByIntervalMs = 2500;
constexpr float kPassBySpeedKmh = 40.0f;
constexpr float kPassByDistanceSq = 196.0f;

// Goes by the reverb preset now set in the sound manager, not by the camera or the car, so the
// preset has to be current before the sounds are updated.
bool UsesInteriorSounds()
{
    return SoundManager::GetInstance().GetReverbPreset() == ReverbPreset::InteriorCockpit;
}

}  // namespace

// The _NPC suffix goes on before the extension, and only for non-player cars with the high quality
// option off: type 0 then gives 4CYL_NA_NPC.tnvs.
void RaceCar::GetEngineSoundBank(std::string& bank, std::string& configuration) const
{
    const int type = GetTemplate().m_value1;
    bank = kEngineBanks[type >= 0 && type < static_cast<int>(kEngineBanks.size()) ? type : kDefaultEngineBank];
    configuration = "normal";
    if (!IsPlayer() && !GameOptions::GetBoolValue("use_hi_quality_npc_engines", true))
        bank += "_NPC";
    bank += ".tnvs";
}

// Tier 3 and up gets the large set. For non-player cars the bank name is emptied when the option
// is off while the configuration stays filled, so whoever loads the bank must expect an empty
// name.
void RaceCar::GetTyreSoundBank(std::string& bank, std::string& configuration) const
{
    // The tyre class is the car's tier in the info record: the upper tiers run on wide tyres.
    bank = GetTemplate().m_tier > 2 ? "sfx_tires_large.tnvs" : "sfx_tires_small.tnvs";
    configuration = "Configuration0";
    if (!IsPlayer() && !GameOptions::GetBoolValue("use_multiple_tires_tnvs", true))
        bank.clear();
}

void RaceCar::InitSounds()
{
    std::string bank, configuration;
    GetEngineSoundBank(bank, configuration);
    m_engineSound.LoadBank(bank, configuration);
    GetTyreSoundBank(bank, configuration);
    m_engineSound.LoadTyreBank(bank, configuration);

    // The bank's own engine speeds at idle and at the limit come with the car's data.
    const CarData data = CarData::Load(GetCarIndex(), IsMenuCar());
    m_bankIdleRpm = data.IsEmpty() ? kIdleRpm : data.Get(static_cast<CarParam>(kBankIdleParam));
    m_bankLimitRpm =
        data.IsEmpty() ? static_cast<float>(GetModel().redlineRpm) : data.Get(static_cast<CarParam>(kBankLimitParam));

    VehicleSoundState setup;
    setup.isPlayer = IsPlayer();
    // Both slots are dropped first because at most one of them is created again below. The id of
    // -1 makes the first surface loop count as new.
    m_surfaceSlot.reset();
    m_passBySlot.reset();
    m_surfaceSoundId = -1;
    if (m_scene)
    {
        m_contactSlot = std::make_unique<CarSoundSlot>();
        m_strengthSlot = std::make_unique<CarSoundSlot>();
        (IsPlayer() ? m_surfaceSlot : m_passBySlot) = std::make_unique<CarSoundSlot>();
        const TrackList& tracks = GetTrackList();
        const int index = RaceCarGame::Get().GetSelectedTrackIndex();
        if (index >= 0 && index < GetTrackCount(tracks))
        {
            m_rainTrack = FindTrack(tracks, GetTrackIdAt(tracks, index)).m_precipitation.IsRain();
        }
        setup.raining = m_rainTrack;
    }
    m_engineSound.CreateAmbienceLoops(setup);
}

void RaceCar::SetSoundEnabled(bool enabled)
{
    m_soundEnabled = enabled;
    m_engineSound.SetEnabled(enabled);
    if (!enabled)
        StopLoopSound();
}

void RaceCar::SwitchSoundsOff()
{
    m_soundEnabled = false;
    m_engineSound.SetEnabled(false);
    // Has to come before the slots are destroyed: it takes the emitter from m_surfaceSlot and
    // returns at once when that is null, which would leave the loop running.
    StopLoopSound();
    for (auto* slot : {&m_surfaceSlot, &m_passBySlot, &m_contactSlot, &m_strengthSlot})
        slot->reset();
}

void RaceCar::UpdateSounds(int dtMs)
{
    if (!m_soundEnabled)
        return;
    UpdateEngineSound(dtMs);
    UpdateSurfaceSound(dtMs);
    UpdateImpactSounds();
    UpdatePassBySound(dtMs);
}

// Fills a new state on each call. It carries two engine speed ranges, the car's own from idle to
// shift speed or redline and the bank's, so that one can be related to the other.
void RaceCar::UpdateEngineSound(int dtMs)
{
    VehicleSoundState input;
    const EngineState& engine = m_state.engine;
    input.gear = engine.presentedGear;
    input.engineSpeed = engine.presentedRpm;
    input.inputFloor = kIdleRpm;
    const CarControls* controls = GetControls();
    const int shiftRpm = controls ? controls->GetShiftRpm() : 0;
    input.inputCeiling = static_cast<float>(shiftRpm != 0 ? shiftRpm : GetModel().redlineRpm);
    input.outputFloor = m_bankIdleRpm;
    input.outputCeiling = m_bankLimitRpm;
    input.velocity = GetVelocity();
    input.isPlayer = IsPlayer();
    input.quickTyreResponse = GetControlType() == eControlType::Controller;
    input.raining = RaceCarGame::Get().IsWeatherActive();
    input.inTunnel = IsInTunnel();
    input.revPatternChanged = TakePulsePatternChange();
    input.offroad = m_state.suspension.surfaceBlend;
    GetTyreNoiseValue(input.grip);
    input.speed = GetSpeedKmh();

    input.position = GetPosition();
    input.forward = WorldToLocal(vector3df(0.0f, 0.0f, -1.0f));
    const RaceCarGame& game = RaceCarGame::Get();
    if (const scene::ISceneNode* camera = game.GetCurrentCameraNode())
    {
        const vector3df at = GetCameraNodePosition(*camera);
        input.listenerPosition = at;
        input.listenerForward = camera->getWorldTransform().getAxis(2);
        input.listenerUp = camera->getWorldTransform().getAxis(1);
        // In play the listener stands one up vector above the player's car, while its directions
        // stay those of the camera. The one excepted camera mode, the intro and a missing player
        // leave it at the camera.
        if (game.GetCurrentCameraMode() != kListenerCameraMode && !game.IsIntroFlag())
            if (const PhysicCar* player = RaceServices::Get().GetLocalPlayer())
                input.listenerPosition = player->GetPosition() + kWorldUp;
    }
    m_engineSound.Update(input, dtMs);
}

// Gives a grip figure where 1 means no tyre noise; the result is true when one of the cases below
// applies. Only asphalt and bricks count. Hard braking by the player is tested first, then the
// lower grip ratio of the two axles, then the launch, and the first match decides.
bool RaceCar::GetTyreNoiseValue(float& value) const
{
    value = 1.0f;
    if (!HasFlag(CarFlag::OnAsphalt | CarFlag::OnBricks))
        return false;
    const float speed = std::abs(GetSpeedKmh());
    if (IsPlayer() && HasInput(CarInput::Brake) && speed > 80.0f)
    {
        // Just above 80 km/h this gives 0.6, at 95 km/h 0.45, and from 110 km/h on the floor of
        // 0.3.
        value = std::max(0.3f, 0.6f - 0.3f * (speed - 80.0f) / 30.0f);
        return true;
    }
    value = std::min(m_state.front.gripRatio, m_state.rear.gripRatio);
    if (value < 1.0f)
        return true;
    value = 1.0f;
    if (IsPlayer() && m_launchTimerMs >= 1 && m_launchTimerMs < 800)
    {
        value = Ramp(speed, 10.0f, 0.04f, 70.0f, 0.25f);
        return true;
    }
    return false;
}

// The first match wins, so a wall grind hides the ground, and grass hides asphalt when both flags
// are set. The rain loop needs asphalt and active weather; in a tunnel the same road gives the
// plain asphalt loop.
void RaceCar::UpdateSurfaceSound(int dtMs)
{
    if (!m_surfaceSlot)
        return;
    const bool interior = UsesInteriorSounds();
    if (HasContact(ContactFlag::WallImpact))
        PlaySurfaceLoop(interior ? "ev_sfx_grind_loop_interior" : "ev_sfx_grind", kWallGrindId);
    else if (HasFlag(CarFlag::OnGrass))
        PlaySurfaceLoop("ev_sfx_tire_surface_grass", kGrassId);
    else if (HasFlag(CarFlag::OnSand))
        PlaySurfaceLoop("ev_sfx_tire_surface_sand", kSandId);
    else if (HasFlag(CarFlag::OnMud))
        PlaySurfaceLoop("ev_sfx_tire_surface_sand", kMudId);
    else if (HasFlag(CarFlag::OnApronFrontLeft | CarFlag::OnApronOther))
        PlaySurfaceLoop("ev_sfx_tire_surface_vibration", kApronId);
    else if (HasFlag(CarFlag::OnAsphalt) && RaceCarGame::Get().IsWeatherActive() && !IsInTunnel())
        PlaySurfaceLoop("ev_sfx_tire_surface_rain", kRainId);
    else if (HasFlag(CarFlag::OnAsphalt))
        PlaySurfaceLoop("ev_sfx_tire_surface_asphalt", kAsphaltId);
    else if (HasFlag(CarFlag::OnBricks))
        PlaySurfaceLoop("ev_sfx_tire_surface_concrete", kBricksId);
    else if (HasFlag(CarFlag::OnWood))
        PlaySurfaceLoop("ev_sfx_tire_surface_wood", kWoodId);
    else
        StopLoopSound();
    UpdateWheelSurfaceSounds();

    if (m_offTrackVoiceMs >= 1)
    {
        m_offTrackVoiceMs -= dtMs;
        if (m_offTrackVoiceMs < 0)
            RaceServices::Get().GetSounds().PlayVoiceOver("evn_vo_offtrack_01");
    }
}

// Starts a loop when the id changes and otherwise moves the running one with the car; the gain
// follows the speed either way. m_surfaceSlot is used unchecked, so the caller must have tested
// it.
void RaceCar::PlaySurfaceLoop(std::string_view event, int id)
{
    bool fresh = false;
    if (id != m_surfaceSoundId)
    {
        if (RaceServices::Get().IsRaceRunning())
        {
            // Going from asphalt or apron to grass or sand starts the countdown to the voice line;
            // another change of loop during the race calls it off with -1. This reads the old id,
            // so it must stay ahead of StopLoopSound, which clears it.
            const bool offRoad =
                (m_surfaceSoundId == kAsphaltId || m_surfaceSoundId == kApronId) && (id == kGrassId || id == kSandId);
            m_offTrackVoiceMs = offRoad ? kOffTrackVoiceMs : -1;
        }
        StopLoopSound();
        m_surfaceSoundId = id;
        fresh = true;
    }
    const float speed = std::abs(GetSpeedKmh());
    const float full = id == kWallGrindId ? 130.0f : 140.0f;
    const float gain = std::min(speed / full, 1.0f);
    // At about 1.4 km/h and below the loop is stopped, not just muted. That clears the id, so the
    // loop starts as a new sound once the car moves again.
    if (gain <= 0.01f)
    {
        StopLoopSound();
        return;
    }
    SoundManager& sounds = SoundManager::GetInstance();
    if (fresh)
    {
        m_surfaceSlot->name = event;
        m_surfaceSlot->sound = sounds.PlaySound3D(event, GetPosition());
        m_surfaceSlot->eventId = m_surfaceSlot->sound.id;
        sounds.SetEmitterGain(m_surfaceSlot->sound, gain, 0.0f);
    }
    else
    {
        sounds.SetEmitterPosition(m_surfaceSlot->sound.emitter, GetPosition());
        sounds.SetEmitterVelocity(m_surfaceSlot->sound.emitter, GetVelocity());
    }
    if (id == kApronId)
        sounds.SetEmitterPitch(m_surfaceSlot->sound.emitter, Ramp(speed, 50.0f, 0.5f, 100.0f, 1.0f));
    sounds.SetEmitterGain(m_surfaceSlot->sound, gain, kDefaultFade);
}

void RaceCar::StopLoopSound()
{
    if (!m_surfaceSlot || m_surfaceSoundId == -1)
        return;
    SoundManager::GetInstance().StopEmitter(m_surfaceSlot->sound.emitter, kLoopStopFade);
    m_surfaceSlot->sound.Reset();
    m_surfaceSlot->eventId = SoundHandle::kNoSound;
    m_surfaceSlot->name.clear();
    m_surfaceSoundId = -1;
}

// Plays one event for each wheel that comes from grass, sand or mud onto asphalt, so two wheels
// returning together play it twice. While no loop runs the remembered surfaces are not refreshed,
// and the next comparison uses the last ones seen.
void RaceCar::UpdateWheelSurfaceSounds()
{
    if (!m_surfaceSlot || m_surfaceSoundId == -1)
        return;
    for (int wheel = 0; wheel < kWheelCount; ++wheel)
    {
        const SurfaceType now = m_state.wheels[wheel].surface;
        const SurfaceType before = m_previousSurfaces[wheel];
        const bool offRoad = before == SurfaceType::Grass || before == SurfaceType::Sand || before == SurfaceType::Mud;
        if (offRoad && now == SurfaceType::Asphalt)
        {
            const SoundHandle sound = SoundManager::GetInstance().PlaySound3D("evn_tire_enter_asphalt", GetPosition());
            SoundManager::GetInstance().SetEmitterGain(sound, Ramp(std::abs(GetSpeedKmh()), 15.0f, 0.0f, 120.0f, 1.0f),
                                                       kDefaultFade);
        }
        m_previousSurfaces[wheel] = now;
    }
}

// Reacts only in the update where a contact flag appears, so a lasting contact gives one hit. When
// both start together, the wall takes precedence over the car.
void RaceCar::UpdateImpactSounds()
{
    const uint32_t now = m_state.contact.flags;
    const uint32_t before = m_state.contact.previousFlags;
    const bool wall = (now & ContactFlag::WallImpact) && !(before & ContactFlag::WallImpact);
    const bool car = (now & kCarContactFlags) && !(before & kCarContactFlags);
    const bool touch = (now & ContactFlag::TouchingWall) && !(before & ContactFlag::TouchingWall);
    const RaceServices& services = RaceServices::Get();

    const float strength = wall ? m_state.contact.wallImpactStrength : m_state.contact.carImpactStrength;
    // The partner is held as const, but m_impactHandled has to be set on it. A partner that is not
    // a RaceCar gives null and drops out of the checks below.
    auto* other = car && !wall ? const_cast<RaceCar*>(dynamic_cast<const RaceCar*>(m_state.contact.partner)) : nullptr;
    // m_impactHandled keeps two cars in one crash from both sounding: a non-player car stays
    // silent once it is marked, and so does a car whose non-player partner is marked.
    bool play = (wall || car) && (IsPlayer() || !m_impactHandled) && strength > 0.01f;
    if (play && other && !other->IsPlayer() && other->m_impactHandled)
        play = false;
    if (play && m_contactSlot && m_strengthSlot)
    {
        const bool raceVoice = services.IsRaceRunning() && IsPlayer();
        m_contactSlot->name = wall ? "evn_impact_wall" : "";
        if (raceVoice)
            services.GetSounds().PlayVoiceOver(wall ? "evn_vo_hit_other_01" : "evn_vo_hit_opponent_01");
        const bool interior = UsesInteriorSounds() && (IsPlayer() || (other && other->IsPlayer()));
        float gain = 0.0f;
        // Three bands choose the sample, each with its own gain curve: strength 0.155 gives 0.55
        // on the small one, 0.5 gives 0.5 on the medium one, and 1.15 gives 0.8 on the large one,
        // which reaches 1 at 1.3.
        if (strength < 0.3f)
        {
            m_strengthSlot->name = interior ? "evn_impact_small_interior" : "evn_impact_small";
            gain = 0.1f + 0.9f * (strength - 0.01f) / 0.29f;
        }
        else if (strength < 1.0f)
        {
            m_strengthSlot->name = interior ? "evn_impact_medium_interior" : "evn_impact_medium";
            gain = strength;
        }
        else
        {
            m_strengthSlot->name = interior ? "evn_impact_large_interior" : "evn_impact_large";
            gain = std::min(0.6f + 0.4f * (strength - 1.0f) / 0.3f, 1.0f);
        }
        for (CarSoundSlot* slot : {m_contactSlot.get(), m_strengthSlot.get()})
        {
            slot->sound = SoundManager::GetInstance().PlaySound3D(slot->name, GetPosition());
            slot->eventId = slot->sound.id;
            SoundManager::GetInstance().SetEmitterGain(slot->sound, gain, kDefaultFade);
        }
        m_impactHandled = true;
        if (other && !other->IsPlayer())
            other->m_impactHandled = true;
    }
    if (touch && IsPlayer())
    {
        const float share = std::min(std::abs(GetSpeedKmh()), 50.0f) / 50.0f;
        const SoundHandle sound = SoundManager::GetInstance().PlaySound3D("", GetPosition());
        SoundManager::GetInstance().SetEmitterGain(sound, share * share, kDefaultFade);
    }
}

// While the timer runs after a pass, the sound only follows the car. Once it has run out it is put
// back to 0, so with a dtMs above 0 the next update drops below zero and tests for a pass again.
void RaceCar::UpdatePassBySound(int dtMs)
{
    if (!m_passBySlot)
        return;
    m_passByTimerMs -= dtMs;
    SoundManager& sounds = SoundManager::GetInstance();
    if (m_passByTimerMs > -1)
    {
        if (sounds.IsEmitterPlaying(m_passBySlot->sound.emitter))
            sounds.SetEmitterPosition(m_passBySlot->sound.emitter, GetPosition());
        return;
    }
    m_passByTimerMs = 0;
    const PhysicCar* player = RaceServices::Get().GetLocalPlayer();
    if (!player)
        return;
    const vector3df mine = WorldToLocal(vector3df(0.0f, 0.0f, -1.0f));
    const vector3df theirs = player->WorldToLocal(vector3df(0.0f, 0.0f, -1.0f));
    // Opposite headings make the player's speed negative so that the speeds add up: the player at
    // 100 and this car at 80 give 180 when oncoming, but 20 in the same direction, which is too
    // little for a sound.
    const float s = mine.dot(theirs) < 0.0f ? -1.0f : 1.0f;
    const float relative = std::abs(player->GetSpeedKmh() * s - GetSpeedKmh());
    if (relative <= kPassBySpeedKmh || (player->GetPosition() - GetPosition()).getLengthSquared() > kPassByDistanceSq)
        return;
    m_passByTimerMs = kPassByIntervalMs;
    m_passBySlot->name = "evn_passby";
    m_passBySlot->sound = sounds.PlaySound3D(m_passBySlot->name, GetPosition());
    // Silent at a difference of 40 km/h, half gain at 75, full at 110.
    sounds.SetEmitterGain(m_passBySlot->sound, Ramp(relative, 40.0f, 0.0f, 110.0f, 1.0f), kDefaultFade);
}

// The constant is compared with the template's brand id, not with a body class.
bool RaceCar::UsesCockpitReverb() const
{
    return m_cockpitView && GetTemplate().m_brandId != kCockpitlessBodyClass;
}
