/*
 * Drives a showroom car to its target and brings it to rest by setting its speed cap to zero.
 * DriveTo stores mode, target and cruising speed; Update then compares the distance left with the
 * braking distance, plays the mode's sound once and applies the cap. The cap doubles as the record
 * of whether the car is still cruising.
 */
#include "Race/Control/MenuCarController.h"

#include "Data/Templates.h"
#include "Race/Cars/LogicCar.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/RaceServices.h"
#include "Race/RaceSounds.h"
#include "ombrel/core/Math.h"

#include <algorithm>
#include <utility>

using ombrel::core::square;

namespace
{

constexpr float kDepartureSoundSpeedKmh = 10.0f;
constexpr float kOnTargetSquared = 0.000001f;
constexpr double kInverseGravity = 1.0 / 9.81;

}  // namespace

void MenuCarController::SetCar(LogicCar* car)
{
    CarController::SetCar(car);
    Reset();
}

void MenuCarController::OnRaceStart()
{
    m_car->SwitchNavLine(m_car->FindClosestNavLine());
    m_car->SetSpeedCap(static_cast<float>(m_car->GetTopSpeedKmh()));
}

void MenuCarController::DriveTo(Mode mode, std::optional<vector3df> target, float cruiseSpeedKmh)
{
    // The sound waits for the two modes to differ, so repeating a mode whose sound has been played
    // stays silent.
    m_previousMode = std::exchange(m_mode, mode);
    m_target = target;
    m_car->SetSpeedCap(cruiseSpeedKmh);
}

void MenuCarController::Update(int /*dtMs*/)
{
    const bool cruises = m_car->GetSpeedCap() != 0.0f;
    if (cruises && (HasReachedTarget() || GetDistanceToTargetSquared() < square(GetBrakingDistance())))
        m_car->SetSpeedCap(0.0f);

    PlayModeSound();
    m_car->SetSteerInput(0.0f);
    ApplySpeedCap();
}

void MenuCarController::PlayModeSound()
{
    const bool arrives = m_mode == Mode::DriveIn;
    const bool departs = m_mode == Mode::DriveAway && m_car->GetSpeedKmh() >= kDepartureSoundSpeedKmh;
    if (m_previousMode == m_mode || !(arrives || departs))
        return;

    m_previousMode = m_mode;
    const CTemplateRaceCar& car = m_car->GetTemplate();
    RaceServices::Get().GetSounds().PlaySound((arrives ? car.m_string2 : car.m_string1).c_str());
}

bool MenuCarController::HasReachedTarget() const
{
    // Without a target the distance is zero, so this returns before *m_target is read below, and
    // Update stops the car.
    if (GetDistanceToTargetSquared() <= kOnTargetSquared)
        return true;

    const NavLineManager& lines = NavLineManager::GetInstance();
    const int line = m_car->GetFollowedLine();
    return lines.FindSegment(line, m_car->GetPosition()).end == lines.FindSegment(line, *m_target).end;
}

float MenuCarController::GetBrakingDistance() const
{
    const CarModel& model = m_car->GetModel();
    const double grip = std::min(model.front.grip, model.rear.grip) *
                        NavLineManager::GetInstance().GetSurfaceSpeedFactor(*m_car) * model.cornerSpeedScale;
    // This is v² / (2 * g * grip): at 36 km/h, or 10 m/s, a combined grip of 1 needs about 5.1 m.
    return static_cast<float>(square<double>(m_car->GetSpeedKmh() / kKmhPerMps) * 0.5 * kInverseGravity / grip);
}

float MenuCarController::GetDistanceToTargetSquared() const
{
    return m_target ? Horizontal(*m_target - m_car->GetPosition()).getLengthSquared() : 0.0f;
}
