/*
 * Works out a car's pedals, throttle limit and input flags once per update, from keys for the
 * player and from flags set beforehand for other drivers. Update() passes m_inputFlags through a
 * chain in which several steps rewrite them: keys or recovery, the pedal ramps, the braking
 * assist, steering, gears, and last reverse or traction control. The order matters, because later
 * steps read what earlier ones changed. Pedal positions live in the car and carry over, so each
 * ramp starts from what the previous update left.
 */
#include "Race/Control/CarControls.h"

#include "Data/DataBase.h"
#include "Platform/DeviceModel.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Physics/PhysicCar.h"
#include "Race/RaceServices.h"

namespace
{

constexpr int kFullAssist = 100;
constexpr int kAllAssistsPreset = 1;
constexpr float kComputerLineFollowBlend = 0.7f;

constexpr int kStuckMs = 1000;
constexpr int kRecoveryMs = 1200;
constexpr float kMaxRecoveryPitch = 0.87266463f;  ///< 50 degrees.
constexpr float kRecoverySpeedKmh = 75.0f;

/// How fast a pedal moves, in percent per ms.
struct PedalRates
{
    float release, normal, hard, gentle;
};
// At 0.45 percent per ms the brake goes from nothing to full in about 220 ms; the gentle rate
// needs 1000 ms.
constexpr PedalRates kBrakeRates{0.45f, 0.45f, 0.7f, 0.1f};
constexpr PedalRates kThrottleRates{0.3f, 0.15f, 0.6f, 0.05f};
constexpr float kNeutralThrottleRelease = 0.1f;
// A 300 ms gear change costs 3 percent of throttle at this rate; the ordinary release would cost
// 90.
constexpr float kShiftingThrottleRelease = 0.01f;

constexpr float kPreRaceBend = 0.3f;
constexpr float kPreRaceSpeedFactor = 0.8f;
constexpr float kSlowCornerKmh = 110.0f;
constexpr float kSpeedLossPerRadian = 0.02f;
constexpr float kThrottleFadeKmh = 5.0f;
constexpr float kBrakeTargetShare = 0.05f;

constexpr float kWheelspin = 10.0f;  ///< m/s
// Applied once per update, whatever its length, so going from 100 down to 20 takes 32 updates.
constexpr float kTractionStep = 2.5f;
constexpr float kLeastThrottleLimit = 20.0f;

float TiltRangeDegrees(int deviceClass)
{
    if (deviceClass == IPadMini)
        return 20.0f;
    return IsTablet(deviceClass) ? 25.0f : 15.0f;
}

}  // namespace

CarControls::CarControls(PhysicCar& car)
    : m_car(car), m_tiltRange(TiltRangeDegrees(RaceServices::Get().GetDeviceClass()) * ombrel::core::kDegreesToRadians)
{
    ComputeShiftPoints();
    ReadSettings(m_settings, false);
}

void CarControls::ReadSettings(ControlSettings& settings, bool withoutAids)
{
    const DataBase& data = DataBase::GetInstance();
    const auto readFloat = [&data](eDBLabel label) { return static_cast<float>(data.ReadDouble(label)); };
    settings.steeringMode = static_cast<SteeringMode>(data.ReadInt(eDBLabel::ControlMethod));
    settings.controlScheme = static_cast<ControlScheme>(data.ReadInt(eDBLabel::ThrottleMethod));
    settings.gearMode = static_cast<GearMode>(data.ReadInt(eDBLabel::BrakeMethod));
    settings.sensitivity = readFloat(eDBLabel::Sensitivity);
    settings.tuning = {readFloat(eDBLabel::ControlTuning1), readFloat(eDBLabel::ControlTuning2),
                       readFloat(eDBLabel::ControlTuning3)};

    const auto& chosen = GetCurrentProfile().settings;
    const bool all = chosen.DASetting == kAllAssistsPreset;
    settings.assistLevel = all ? kFullAssist : chosen.DAESP;
    settings.tractionControl = all || chosen.DATrac;
    // withoutAids wins over the all-assists preset, but only for braking and steering; assistLevel
    // and traction control still follow the profile.
    settings.brakingAssist = withoutAids ? 0 : all ? kFullAssist : chosen.DABreaks;
    settings.steeringAssist = withoutAids ? 0 : all ? kFullAssist : chosen.DASteer;
}

void CarControls::ReloadSettings(bool withoutAids)
{
    ReadSettings(m_settings, withoutAids);
    m_car.RefreshAssistBoosts();
    RaceServices::Get().RequestControlSchemeRefresh();
}

void CarControls::SetComputerDefaults()
{
    // Replaces the whole struct, so fields not named here, such as the sensitivity, fall back to
    // their defaults instead of keeping the player's values.
    m_settings = {.steeringMode = SteeringMode::Tilt,
                  .controlScheme = ControlScheme::AutoThrottle,
                  .assistLevel = kFullAssist,
                  .brakingAssist = kFullAssist};
}

void CarControls::ResetAssistRamp()
{
    // The blend restarts at 0.7, not at the -0.8 of a new object.
    m_lineFollowBlend = kComputerLineFollowBlend;
}

void CarControls::Update(int dtMs)
{
    if (!m_car.GetModel().IsDrivable())
        return;
    const eControlType type = m_car.GetControlType();
    const bool player = type == eControlType::Player;
    m_shiftCooldownMs = std::max(0, m_shiftCooldownMs - dtMs);
    m_holdGearMs = std::max(0, m_holdGearMs - dtMs);

    if (player)
    {
        // ReadButtons() uses m_directionChange, so the tilt is filtered first. HoldReverse() comes
        // last because ReadButtons() writes the flags afresh and would wipe the Reverse bit.
        FilterTilt(dtMs);
        ReadButtons();
        HoldReverse();
    }
    else if (type != eControlType::RemoteFollower)
    {
        UpdateRecovery(dtMs);
    }

    // Read before RampBrake() clears the bit, so that both ramps see it.
    const bool gentle = HasInput(CarInput::Gentle);
    RampBrake(dtMs, gentle);
    RampThrottle(dtMs, gentle);

    const bool assisted = m_settings.brakingAssist > 0 || m_settings.steeringAssist > 0;
    const std::optional<LineAdvice> advice = assisted ? m_car.GetLineAdvice() : std::nullopt;
    AssistBraking(advice, dtMs);
    UpdateSteering(advice, dtMs);

    if (player && m_settings.gearMode == GearMode::Manual)
        ShiftByKeys();
    else if (type != eControlType::RemoteFollower)
        ShiftAutomatically();

    // Only the player's pedals are ever swapped for reverse, and while they are, traction control
    // is skipped.
    if (!player || !ReverseByBrake())
        ControlTraction();
    m_car.GetState().inputFlags = m_forceBrake ? CarInput::Brake : m_inputFlags;
}

// A car held at a wall for 1000 ms reverses for 1200 ms, then brakes and goes back to first gear.
// The stuck time grows only on ground pitched by at most 50 degrees; on steeper ground it stands
// still, and an update without wall contact clears it.
void CarControls::UpdateRecovery(int dtMs)
{
    CarState& state = m_car.GetState();
    if (m_recovery.reversing && m_recovery.countdownMs > 0)
    {
        m_recovery.countdownMs -= dtMs;
    }
    else
    {
        m_recovery.reversing = false;
        if (!(state.contact.previousFlags & ContactFlag::WallImpact))
            m_recovery.stuckMs = 0;
        else if (std::abs(state.suspension.groundPitch) <= kMaxRecoveryPitch)
            m_recovery.stuckMs += dtMs;
        // The assignment also zeroes stuckMs, so another attempt needs a full second at the wall
        // again.
        if (m_recovery.stuckMs >= kStuckMs)
            m_recovery = {.reversing = true, .countdownMs = kRecoveryMs};
    }

    if (m_recovery.reversing)
    {
        m_car.SetGear(kReverseGear);
        m_inputFlags = CarInput::Throttle | CarInput::Reverse;
        // Full throttle at a standstill, half at 37.5 km/h and none at 75, which keeps the car
        // from racing backwards.
        m_car.SetThrottle(Ramp(std::abs(state.speedKmh), 0.0f, kFullPedal, kRecoverySpeedKmh, 0.0f));
    }
    else if (m_car.GetGear() == kReverseGear)
    {
        // The countdown is over but the car is still in reverse gear. The Reverse bit keeps
        // AssistBraking() away from the pedals meanwhile.
        m_inputFlags = CarInput::Brake | CarInput::Reverse;
        m_car.SetBrake(kFullPedal);
        if (state.speedKmh <= 0.0f)
        {
            m_car.SetGear(1);
            state.flags &= ~CarFlag::Reversing;
            m_inputFlags = CarInput::Throttle;
        }
    }
}

void CarControls::ReadButtons()
{
    const RaceServices& services = RaceServices::Get();
    const bool brake = m_forceBrake || services.IsKeyDown(host::PhoneKey::Down);
    bool throttle = services.IsKeyDown(host::PhoneKey::Up);
    if (m_settings.controlScheme == ControlScheme::AutoThrottle)  // On the grid, the car's own blips set the bit.
        throttle = m_speedCapFlag || HasInput(CarInput::Throttle);

    // The brake wins when both are asked for. Hard and Gentle do not survive this assignment, so
    // the player's pedals are pressed at the normal rates.
    m_inputFlags = brake ? CarInput::Brake : throttle ? CarInput::Throttle : 0;
    if (m_directionChange != 0)
        m_inputFlags |= CarInput::DirectionChange;
    // With AutoThrottle this needs no key, since throttle is true as soon as the cap is enabled.
    if (m_speedCapFlag && m_car.GetGear() == kNeutralGear && (throttle || brake))
        m_car.SetGear(1);
}

/// In reverse the pedals change places. They are put back here, for the ramps, and ReverseByBrake() swaps them again.
void CarControls::HoldReverse()
{
    if (!m_car.HasFlag(CarFlag::Reversing))
        return;
    m_car.SwapThrottleAndBrake();
    // Thresholds slightly below zero keep a car that is practically standing from counting as
    // reversing.
    if (m_car.GetState().engine.drivenWheelSpeed < -0.5f || m_car.GetSpeedKmh() < -0.1f)
        m_inputFlags |= CarInput::Reverse;
}

void CarControls::RampBrake(int dtMs, bool gentle)
{
    // With the cap off, the Pedals scheme keeps just the throttle bit in any gear; the other
    // schemes lose all their bits unless the car is in neutral.
    if (!m_speedCapFlag && m_settings.controlScheme == ControlScheme::Pedals)
        m_inputFlags &= CarInput::Throttle;
    else if (!m_speedCapFlag && m_car.GetGear() != kNeutralGear)
        m_inputFlags = 0;
    m_inputFlags &= ~CarInput::Gentle;

    if (m_settings.controlScheme == ControlScheme::DirectPedals)
    {
        m_car.SetBrake(HasInput(CarInput::Brake) ? kFullPedal : 0.0f);
        return;
    }
    // Hard beats gentle here, whereas RampThrottle() lets gentle win.
    const float press = HasInput(CarInput::Hard) ? kBrakeRates.hard : gentle ? kBrakeRates.gentle : kBrakeRates.normal;
    m_car.SetBrake(m_car.GetBrake() +
                   (HasInput(CarInput::Brake) ? press : -kBrakeRates.release) * static_cast<float>(dtMs));
}

void CarControls::RampThrottle(int dtMs, bool gentle)
{
    const bool neutral = m_car.GetGear() == kNeutralGear;
    float rate = 0.0f;
    // A gear change comes before any input: outside neutral the throttle only eases off until the
    // timer reaches zero.
    if (m_car.GetState().engine.shiftTimerMs != 0 && !neutral)
        rate = -kShiftingThrottleRelease;
    else if (m_settings.controlScheme == ControlScheme::DirectPedals)
        rate = HasInput(CarInput::Throttle) ? kFullPedal : -kFullPedal;
    else if (!HasInput(CarInput::Throttle))
        rate = neutral ? -kNeutralThrottleRelease : -kThrottleRates.release;
    else
        rate = gentle ? kThrottleRates.gentle : HasInput(CarInput::Hard) ? kThrottleRates.hard : kThrottleRates.normal;
    m_car.SetThrottle(m_car.GetThrottle() + rate * static_cast<float>(dtMs));
}

float CarControls::GetAssistedSpeed(const LineAdvice& advice) const
{
    if (RaceServices::Get().IsPreRace())
        return advice.speedKmh * (std::abs(advice.turnDirection) > kPreRaceBend ? kPreRaceSpeedFactor : 1.0f);
    const bool runsWide = advice.steerToLine * advice.turnDirection > 0.0f;
    if (m_car.IsPlayer() && advice.speedKmh < kSlowCornerKmh && runsWide)
        return advice.speedKmh * (1.0f - kSpeedLossPerRadian * std::abs(advice.steerToLine));
    return advice.speedKmh;
}

// Brakes with hysteresis. With 100 km/h advised, a race car at 120 has an excess of 20 and gets
// two thirds of the brake. m_brakeTargetSpeed then becomes 5, so braking can last down to 105
// although it started only above 110.
void CarControls::AssistBraking(const std::optional<LineAdvice>& advice, int dtMs)
{
    m_brakeAssistValue = 0.0f;
    if (!advice || m_settings.brakingAssist <= 0 || HasInput(CarInput::Reverse) || m_car.GetGear() == kNeutralGear)
        return;

    const float advised = GetAssistedSpeed(*advice);
    const float excess = m_car.GetSpeedKmh() - (advised - m_brakeTargetSpeed);
    // Full throttle is allowed up to 5 km/h below the target and none at it; a lighter throttle
    // stays as it is.
    m_car.SetThrottle(std::min(m_car.GetThrottle(), Ramp(excess, -kThrottleFadeKmh, kFullPedal, 0.0f, 0.0f)));

    const float brake =
        m_car.IsMenuCar() ? Ramp(excess, 0.0f, 0.0f, 20.0f, kFullPedal) : Ramp(excess, 10.0f, 0.0f, 25.0f, kFullPedal);
    // A brake already pressed harder than the assist asks is left alone, and the target returns to
    // the advised speed itself.
    if (brake == 0.0f || brake < m_car.GetBrake())
    {
        m_brakeTargetSpeed = 0.0f;
        return;
    }
    m_brakeAssistValue = brake;
    m_car.SetBrake(brake);
    m_car.SetThrottle(m_car.GetThrottle() - kThrottleRates.release * static_cast<float>(dtMs));
    if (m_brakeTargetSpeed == 0.0f)
        m_brakeTargetSpeed = advised * kBrakeTargetShare;
    // Without the throttle bit, ControlTraction() lets its limit rise again.
    m_inputFlags = (m_inputFlags & ~CarInput::Throttle) | CarInput::Brake | CarInput::AssistBraking;
}

// Makes the brake key drive backwards and the throttle key brake. It must follow the ramps and the
// assist, which work on the pedals as pressed.
bool CarControls::ReverseByBrake()
{
    if (!HasInput(CarInput::Reverse) && !(m_car.GetState().reverseRequested && HasInput(CarInput::Brake)))
        return false;
    // A forced brake must not be swapped, or it would become throttle.
    if (m_forceBrake)
        return false;
    const uint32_t pedals =
        (HasInput(CarInput::Brake) ? CarInput::Throttle : 0) | (HasInput(CarInput::Throttle) ? CarInput::Brake : 0);
    m_inputFlags = (m_inputFlags & ~(CarInput::Throttle | CarInput::Brake)) | pedals | CarInput::Reverse;
    m_car.SwapThrottleAndBrake();
    return true;
}

void CarControls::ControlTraction()
{
    CarState& state = m_car.GetState();
    if (m_settings.tractionControl && m_car.GetGear() != kNeutralGear)
    {
        // In m/s: wheels at 31 on a car doing 72 km/h, which is 20 m/s, slip by 11, so the limit
        // drops a step if the throttle is pressed.
        const float slip = state.engine.drivenWheelSpeed - std::abs(state.speedKmh) / kKmhPerMps;
        const float step = HasInput(CarInput::Throttle) && slip > kWheelspin ? -kTractionStep : kTractionStep;
        state.throttleLimit = std::clamp(state.throttleLimit + step, kLeastThrottleLimit, kFullPedal);
    }
    else
    {
        state.throttleLimit = kFullPedal;
    }
    // Set again with the same value because the limit may have moved.
    m_car.SetThrottle(state.throttle);
}
