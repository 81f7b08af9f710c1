#include "Race/AI/AIInputChannels.h"

#include "Race/AI/AISteering.h"
#include "Race/Cars/LogicCar.h"

#include <utility>

namespace
{

constexpr float kSteerRate = 0.87266463f;  ///< rad/s

}  // namespace

void AIPowerChannel::Update(LogicCar& car)
{
    car.SetAITorqueFactor(std::exchange(m_factor, 1.0f));
}

void AISpeedCapChannel::Update(LogicCar& car)
{
    car.SetSpeedCap(std::exchange(m_cap, static_cast<float>(car.GetTopSpeedKmh())));
    car.ApplySpeedCap();
}

void AISteeringChannel::Update(LogicCar& car, int dtMs) const
{
    const float reach = kSteerRate * static_cast<float>(dtMs) * 0.001f;
    const float present = car.GetSteerInput();
    const float leftwards = std::clamp(-m_target, present - reach, present + reach);
    car.SetSteerInput(std::clamp(leftwards, -GetAISteerLimit(), GetAISteerLimit()));
}

void AILineChannel::Update(LogicCar& car) const
{
    if (m_target != car.GetFollowedLine())
        car.SwitchNavLine(m_target);
}

void AIInputChannels::Update(LogicCar& car, int dtMs)
{
    power.Update(car);
    speedCap.Update(car);
    steering.Update(car, dtMs);
    line.Update(car);
}
