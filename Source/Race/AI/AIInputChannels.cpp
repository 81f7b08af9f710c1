/*
 * Passes on to the car, once a frame, what the goals have left in the channels. An update spends
 * the power factor and the speed cap, which fall back to 1 and to the car's top speed, while the
 * steering and line targets stay until a goal sets others.
 */
#include "Race/AI/AIInputChannels.h"

#include "Race/AI/AISteering.h"
#include "Race/Cars/LogicCar.h"

#include <array>
#include <utility>

namespace
{

constexpr float kSteerRate = 0.87266463f;  ///< rad/s

/// In the order in which they are updated.
std::array<AIInputChannel*, 4> InOrder(AIInputChannels& channels)
{
    return {&channels.power, &channels.speedCap, &channels.steering, &channels.line};
}

}  // namespace

void AIPowerChannel::Update(int /*dtMs*/)
{
    m_car->SetAITorqueFactor(std::exchange(m_factor, 1.0f));
}

void AISpeedCapChannel::Update(int /*dtMs*/)
{
    // Starting again from the top speed lets `LowerCap`, which can only lower, find the lowest
    // request of the next frame.
    m_car->SetSpeedCap(std::exchange(m_cap, static_cast<float>(m_car->GetTopSpeedKmh())));
    m_car->ApplySpeedCap();
}

void AISteeringChannel::Update(int dtMs)
{
    const float reach = kSteerRate * static_cast<float>(dtMs) * 0.001f;
    const float present = m_car->GetSteerInput();
    // Targets are positive to the right but the car's input is positive to the left, hence the
    // minus. In 16 ms the input moves by at most 0.014 rad.
    const float leftwards = std::clamp(-m_target, present - reach, present + reach);
    m_car->SetSteerInput(std::clamp(leftwards, -GetAISteerLimit(), GetAISteerLimit()));
}

void AILineChannel::Update(int /*dtMs*/)
{
    if (m_target != m_car->GetFollowedLine())
        m_car->SwitchNavLine(m_target);
}

void AIInputChannels::SetCar(LogicCar& car)
{
    for (AIInputChannel* channel : InOrder(*this))
        channel->SetCar(car);
    // The target outlasts updates, so without this a line chosen for the previous car would carry
    // over.
    line.SetTarget(kMainNavLine);
}

void AIInputChannels::Update(int dtMs)
{
    for (AIInputChannel* channel : InOrder(*this))
        channel->Update(dtMs);
}
