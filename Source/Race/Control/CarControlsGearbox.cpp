/*
 * Decides when the car changes gear, by itself or on the driver's keys, and starts the change.
 * ComputeShiftPoints has to fill m_shiftPoints first, since GetShiftRpm, ShiftAutomatically and
 * StartUpshift read that table. ShiftAutomatically and ShiftByKeys both stop at CanShift, pick a
 * direction and leave the rest to StartUpshift or StartDownshift. Those two do not touch
 * engine.gear: they set the cooldown and a shift timer whose sign gives the direction.
 */
#include "App/Core/GameRandom.h"
#include "Race/Control/CarControls.h"
#include "Race/Physics/PhysicCar.h"
#include "Race/RaceServices.h"

namespace
{

constexpr int kShiftRpmLossPerGear = 20;
constexpr int kShiftRpmSpread = 101;
constexpr int kLowestDownshiftRpm = 2000;
constexpr float kDownshiftMargin = 0.15f;  ///< This and the next: shares of the redline.
constexpr float kBrakingDownshiftMargin = 0.02f;

constexpr float kKickDownShare = 0.7f;  ///< Of the lower gear's top speed.
constexpr float kMaxOverRev = 1.3f;
constexpr int kHoldGearMs = 350;
constexpr int kRevDropHeadroom = 50;

}  // namespace

int CarControls::GetShiftRpm() const
{
    return m_car.GetGear() > kReverseGear ? m_shiftPoints[m_car.GetGear()].upRpm : m_car.GetModel().redlineRpm;
}

void CarControls::ComputeShiftPoints()
{
    const CarModel& model = m_car.GetModel();
    for (int gear = 1; gear <= model.gearCount; ++gear)
    {
        ShiftPoints& points = m_shiftPoints[gear];
        const GearTuning& tuning = model.gearTuning[gear - 1];
        // With a shiftRpm of 7000, a stock third gear starts from 7000 - 20 * 2 = 6960 before the
        // random part comes off; a tuned gear at 90 percent gets 6300.
        points.upRpm =
            tuning.stock ? model.shiftRpm - kShiftRpmLossPerGear * (gear - 1) - GameRandomState.Next() % kShiftRpmSpread
                         : model.shiftRpm * tuning.shiftPercent / 100;
        if (gear == 1)
            continue;

        // From here, a downshift would land on the point at which the lower gear is left again.
        const float rpm =
            static_cast<float>(m_shiftPoints[gear - 1].upRpm) * model.gears[gear].ratio / model.gears[gear - 1].ratio;
        const auto below = [&](float margin) {
            // If the lower gear is left at 7000 rpm, the ratios are 1.5 and 2.0 and the redline is
            // 8000, rpm is 5250. The margins of 1200 and 160 then give 4050 normally and 5090
            // under braking, which shifts down earlier.
            return std::max(kLowestDownshiftRpm,
                            ombrel::core::truncateToInt(rpm - margin * static_cast<float>(model.redlineRpm)));
        };
        points.downRpm = below(kDownshiftMargin);
        points.brakingDownRpm = below(kBrakingDownshiftMargin);
    }
}

bool CarControls::CanShift() const
{
    // The engine's timer runs negative for a downshift, so it is compared with zero, not tested
    // for being positive.
    return m_shiftCooldownMs == 0 && m_car.GetState().engine.shiftTimerMs == 0 && m_car.GetGear() > kReverseGear;
}

void CarControls::ShiftAutomatically()
{
    if (!CanShift())
        return;
    const CarModel& model = m_car.GetModel();
    const EngineState& engine = m_car.GetState().engine;
    const ShiftPoints& points = m_shiftPoints[engine.gear];
    const bool throttled = m_car.GetThrottle() > 0.0f;
    const auto isTooSlowAbove = [&](int gear) {
        return engine.drivenWheelSpeed < kKickDownShare * model.gears[gear].topSpeed;
    };

    const int downRpm = HasInput(CarInput::Brake) ? points.brakingDownRpm : points.downRpm;
    // The kick-down works with the throttle open too, so it has to wait until the hold time set by
    // StartUpshift is over; otherwise a fresh upshift could be undone at once.
    if (engine.gear > 1 && ((m_holdGearMs == 0 && isTooSlowAbove(engine.gear - 1)) ||
                            (!throttled && engine.rpm <= static_cast<float>(downRpm))))
    {
        StartDownshift();
    }
    else if (engine.gear < model.gearCount && throttled && engine.rpm >= static_cast<float>(points.upRpm))
    {
        // The revs of a launch from neutral are not the wheels' doing.
        if (engine.gear > 1 || !isTooSlowAbove(engine.gear))
            StartUpshift();
    }
}

void CarControls::ShiftByKeys()
{
    if (!CanShift())
        return;
    const RaceServices& services = RaceServices::Get();
    const CarModel& model = m_car.GetModel();
    const EngineState& engine = m_car.GetState().engine;
    const auto fits = [&](int gear) {
        // The range is tested first because it guards the index into the gears.
        return gear >= 1 && gear <= model.gearCount &&
               engine.drivenWheelSpeed <= kMaxOverRev * model.gears[gear].topSpeed;
    };

    if (services.IsKeyDown(host::PhoneKey::GearDown) && fits(engine.gear - 1))
        StartDownshift();
    else if (services.IsKeyDown(host::PhoneKey::GearUp) && fits(engine.gear + 1))
        StartUpshift();
}

void CarControls::StartUpshift()
{
    EngineState& engine = m_car.GetState().engine;
    engine.revSequenceActive = true;
    engine.revSequenceMs = 0;
    engine.shiftTimerMs = m_shiftCooldownMs = m_car.GetModel().shiftTimeMs;
    // Callers make sure that there is a next gear. The cap puts the revs below that gear's own
    // upshift point, so they do not call for another upshift straight away.
    engine.rpm = std::min(engine.rpm, static_cast<float>(m_shiftPoints[engine.gear + 1].upRpm - kRevDropHeadroom));
    m_holdGearMs = kHoldGearMs;
}

void CarControls::StartDownshift()
{
    m_shiftCooldownMs = m_car.GetModel().shiftTimeMs;
    m_car.GetState().engine.shiftTimerMs = -m_shiftCooldownMs;
}
