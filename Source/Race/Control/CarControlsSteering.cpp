/*
 * Turns keys, the on-screen wheel, device tilt or a driver's request into the steering angle of
 * the car; positive angles point left. FilterTilt has to run before UpdateSteering, because
 * SteerByTilt reads the m_steerCommand it leaves behind. UpdateSteering moves the steering wheel
 * towards the wanted position, scales it by the limit for the present speed and surface, and may
 * let AssistSteering bend the result towards the racing line. Cars that are neither Player nor
 * Remote skip all this and take their requested angle directly.
 */
#include "Data/DataBase.h"
#include "Race/Control/CarControls.h"
#include "Race/Physics/PhysicCar.h"
#include "Race/RaceServices.h"

using ombrel::core::kDegreesToRadians;

namespace
{

constexpr float kCentreZone = 1.0f * kDegreesToRadians;
constexpr float kMaxWheelStep = 110.0f * kDegreesToRadians;
constexpr float kFullKeyTravel = 110.0f;

constexpr int kLandscapeLeft = 3;
constexpr int kLandscapeRight = 4;
constexpr float kTiltLossAtTopSpeed = 0.25f;
constexpr float kTiltCurveScale = 30.0f;
constexpr float kTiltCurveExponent = 0.9f;
constexpr float kSuddenTilt = 10.0f * kDegreesToRadians;
constexpr float kTiltDeadZone = 1.5f * kDegreesToRadians;

/// The steering limit falls from full lock to `mediumAngle` at 70 km/h, and on to `fastAngle`.
struct SteerLimits
{
    float mediumAngle, fastKmh, fastAngle;
};
constexpr float kMediumKmh = 70.0f;
constexpr SteerLimits kAsphaltLimits{17.0f * kDegreesToRadians, 150.0f, 15.0f * kDegreesToRadians};
constexpr SteerLimits kLooseLimits{11.0f * kDegreesToRadians, 180.0f, 6.0f * kDegreesToRadians};
constexpr float kLooseFullCounterSteer = 0.85f;  ///< The drift angle at which full lock is allowed.

constexpr float kSettledLineFollowBlend = -0.7f;
constexpr float kLineFollowRatePerMs = 0.001f;
constexpr float kBaseLineGain = 0.3f;
constexpr float kAssistedRadius = 500.0f;  ///< m; straighter lines get no help.
constexpr float kMaxAssistShare = 0.15f;
constexpr float kMaxAssistAngle = 15.0f * kDegreesToRadians;
constexpr float kCaughtLock = 0.6f;  ///< Below this share of the limit and above the next speed, slides are caught.
constexpr float kCaughtKmh = 110.0f;

bool IsTilt(SteeringMode mode)
{
    return mode == SteeringMode::Tilt || mode == SteeringMode::TiltWithPedals;
}

float TiltAngle(const MotionReading& motion, const vector3df& gravity)
{
    if (motion.hasAngle)
        return motion.orientation == kLandscapeRight ? -motion.angle : motion.angle;
    const float aboutY = std::atan2(gravity.Y, std::hypot(gravity.X, gravity.Z));
    const bool landscape = motion.orientation == kLandscapeLeft || motion.orientation == kLandscapeRight;
    const float first = landscape ? aboutY : std::atan2(gravity.X, std::hypot(gravity.Y, gravity.Z));
    // In landscape both candidates are the same angle, so the result is -aboutY. In other
    // orientations the larger of the two tilts wins.
    return std::abs(first) > std::abs(aboutY) ? first : -aboutY;
}

float MovedTowards(float value, float target, float step)
{
    // The step must not be negative, or the bounds given to std::clamp would be crossed. A target
    // within reach is met exactly, without overshoot.
    return std::clamp(target, value - step, value + step);
}

}  // namespace

float CarControls::GetMaxSteerAngle(int direction) const
{
    const float fullLock = m_car.GetModel().maxSteerAngle;
    const float speed = std::abs(m_car.GetSpeedKmh());
    const bool onAsphalt = m_car.HasFlag(CarFlag::OnAsphalt);
    const SteerLimits& limits = onAsphalt ? kAsphaltLimits : kLooseLimits;
    float limit = speed < kMediumKmh ? Ramp(speed, 0.0f, fullLock, kMediumKmh, limits.mediumAngle)
                                     : Ramp(speed, kMediumKmh, limits.mediumAngle, limits.fastKmh, limits.fastAngle);

    // Counter-steering points the wheels where the car is sliding.
    const vector3df& velocity = m_car.GetState().localVelocity;
    if (m_car.HasFlag(CarFlag::Sliding) && static_cast<float>(direction) * velocity.X > 0.0f)
    {
        // Taking the size of Z keeps the drift between 0 and 90 degrees, even when the car rolls
        // backwards.
        const float drift = std::abs(std::atan2(velocity.X, std::abs(velocity.Z)));
        const bool loose = !onAsphalt && m_car.HasFlag(CarFlag::AnySurface);
        // On a loose surface a drift of 0.425 rad allows half of full lock, and 0.85 rad allows
        // all of it; elsewhere that takes a whole radian. The drift can raise the speed limit on
        // the angle but not lower it.
        limit = std::max(limit, fullLock * drift / (loose ? kLooseFullCounterSteer : 1.0f));
    }
    return std::min(limit, fullLock);
}

void CarControls::FilterTilt(int dtMs)
{
    // Clearing the command first leaves it at zero for the modes without tilt, while the old value
    // stays at hand for the sudden-tilt test below.
    const float previous = std::exchange(m_steerCommand, 0.0f);
    m_directionChange = 0;
    if (!IsTilt(m_settings.steeringMode))
        return;

    const MotionReading motion = RaceServices::Get().GetMotion();
    // A longer frame gives the new reading more weight, so the smoothing lags about as little at
    // low frame rates.
    m_tilt = ombrel::core::lerp(m_tilt, motion.acceleration, Ramp(static_cast<float>(dtMs), 33.0f, 0.7f, 66.0f, 0.8f));

    const auto topSpeed = static_cast<float>(m_car.GetTopSpeedKmh());
    const float pace = topSpeed > 0.0f ? m_car.GetSpeedKmh() / topSpeed : 0.0f;
    // At top speed 75 percent of the tilt is left, at half of it 87.5 percent.
    const float tilt = TiltAngle(motion, m_tilt) * (1.0f - kTiltLossAtTopSpeed * pace);
    // The curve leaves a tilt of 1/30 rad as it is, enlarges smaller ones and flattens larger
    // ones: 0.1 rad becomes about 0.09.
    m_steerCommand = Sign(tilt) * std::pow(std::abs(tilt) * kTiltCurveScale, kTiltCurveExponent) / kTiltCurveScale;

    // Only a jump away from the centre counts; letting the device swing back to level reports no
    // change of direction.
    if (std::abs(m_steerCommand - previous) > kSuddenTilt && std::abs(m_steerCommand) > std::abs(previous))
        m_directionChange = m_steerCommand > 0.0f ? 1 : -1;
}

void CarControls::UpdateSteering(const std::optional<LineAdvice>& advice, int dtMs)
{
    CarState& state = m_car.GetState();
    const float fullLock = m_car.GetModel().maxSteerAngle;
    const float spinKick =
        std::abs(state.contact.spinKick) > ContactState::kLeastSpinKick ? state.contact.spinKick : 0.0f;

    const eControlType type = m_car.GetControlType();
    if (type != eControlType::Player && type != eControlType::Remote)
    {
        const float request = m_car.GetSteerInput();
        m_car.SetSteerAngle((m_car.GetGear() == kReverseGear ? -request : request) + spinKick);
        // The angle is read back from the state after SetSteerAngle, not taken from the request,
        // so the wheel and the ratio follow what the car was given.
        state.steeringWheel = state.steerAngle;
        m_steerRatio = state.steerAngle / fullLock;
        return;
    }

    const SteeringMode mode = m_settings.steeringMode;
    const float wanted = IsTilt(mode)                  ? SteerByTilt()
                         : mode == SteeringMode::Wheel ? SteerByWheel()
                                                       : SteerByKeys(dtMs);
    // The step is a limit per call and does not depend on dtMs.
    state.steeringWheel = std::clamp(MovedTowards(state.steeringWheel, wanted, kMaxWheelStep), -fullLock, fullLock);

    const float limit = GetMaxSteerAngle(state.steeringWheel < 0.0f ? -1 : 1);
    // The wheel covers its full travel at any speed and only its effect shrinks: with a limit of
    // 16 degrees, a half-turned wheel gives 8. The spin kick is added later and stays out of
    // m_steerRatio.
    const float angle = limit * state.steeringWheel / fullLock;
    m_steerRatio = angle / fullLock;

    // Cleared on every pass, because AssistSteering sets it anew only when it runs.
    m_car.SetAssistFlag(false);
    const bool assisted = advice && m_settings.steeringAssist > 0 && state.speedKmh > 0.0f;
    m_car.SetSteerAngle(assisted ? AssistSteering(*advice, angle + spinKick, limit, dtMs) : angle + spinKick);
}

float CarControls::SteerByKeys(int dtMs) const
{
    const RaceServices& services = RaceServices::Get();
    const CarModel& model = m_car.GetModel();
    // Left and right held together cancel out, and the wheel then returns to the centre.
    const int side = int{services.IsKeyDown(host::PhoneKey::Left)} - int{services.IsKeyDown(host::PhoneKey::Right)};
    const auto wheelStep = [&](float factor) {
        // The division is in whole numbers: 33 ms give 198 / 16 = 12, which at a steerRate of 1 is
        // 12/110 of full lock. The minimum of 1 keeps the wheel moving in frames shorter than 3
        // ms.
        const float travel = model.steerRate * factor * static_cast<float>(std::max(1, 6 * dtMs / 16));
        return model.maxSteerAngle * std::min(std::abs(travel), kFullKeyTravel) / kFullKeyTravel;
    };

    const float wheel = m_car.GetState().steeringWheel;
    if (side != 0)
        return wheel + static_cast<float>(side) * wheelStep(Ramp(m_settings.sensitivity, 0.0f, 1.0f, 100.0f, 0.3f));
    // The return ignores the sensitivity setting, which slows only the turning in.
    const float returned = MovedTowards(wheel, 0.0f, wheelStep(1.0f));
    return std::abs(returned) <= kCentreZone ? 0.0f : returned;
}

float CarControls::SteerByWheel() const
{
    const auto percent = static_cast<float>(DataBase::GetInstance().ReadDouble(eDBLabel::SteeringPercent));
    const float wheel = percent / 100.0f * m_car.GetModel().maxSteerAngle;
    return std::abs(wheel) >= kCentreZone ? wheel : 0.0f;
}

float CarControls::SteerByTilt() const
{
    const auto calibration = static_cast<float>(DataBase::GetInstance().ReadInt(eDBLabel::TiltCalibration));
    const float tilt = m_steerCommand - calibration * kDegreesToRadians;
    if (std::abs(tilt) <= kTiltDeadZone)
        return 0.0f;
    // The exponent runs from 1 at sensitivity 0 to about 1.67 at 100. Half of m_tiltRange then
    // gives 50 percent or about 31 percent of full lock, so a higher setting is softer near the
    // centre.
    const float exponent = 1.0f + m_settings.sensitivity * 2.0f / 300.0f;
    return Sign(tilt) * std::pow(std::min(std::abs(tilt) / m_tiltRange, 1.0f), exponent) *
           m_car.GetModel().maxSteerAngle;
}

float CarControls::AssistSteering(const LineAdvice& advice, float angle, float limit, int dtMs)
{
    m_lineFollowBlend =
        MovedTowards(m_lineFollowBlend, kSettledLineFollowBlend, kLineFollowRatePerMs * static_cast<float>(dtMs));
    // Once the blend has settled at -0.7 the gain is 1.0. A blend that starts above zero passes
    // through it on the way, where the gain dips to 0.3.
    m_car.SetLineGain(std::abs(m_lineFollowBlend) + kBaseLineGain);
    m_car.SetAssistFlag(std::abs(angle) < kCaughtLock * limit && m_car.GetSpeedKmh() > kCaughtKmh);

    const float correction = Ramp(advice.turnRadius, 400.0f, 1.5f, 600.0f, 0.8f) * advice.steerToLine;
    const bool welcome = angle * correction > 0.0f || IsTilt(m_settings.steeringMode);
    // Help is given on bends tighter than 500 m, and only if the correction points into the bend.
    // Outside the tilt modes the driver must already be steering to that side; an angle of zero
    // gets none.
    if (advice.turnRadius >= kAssistedRadius || !welcome || correction * advice.turnDirection <= 0.0f)
        return angle;

    // At an assist level of 50 the share is 7.5 percent: an angle of 4 degrees with a correction
    // of 12 becomes 4.6.
    const float share = kMaxAssistShare * static_cast<float>(m_settings.steeringAssist) / 100.0f;
    const float helped = MovedTowards(angle, ombrel::core::lerp(angle, correction, share), kMaxAssistAngle);
    return std::clamp(helped, -limit, limit);
}
