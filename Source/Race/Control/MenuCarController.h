#pragma once

#include "Race/Control/CarController.h"
#include "ombrel/core/vector3d.h"

#include <optional>

/// Rolls a showroom car straight ahead to a place on the menu scene's navigation line, and stops it there.
class MenuCarController : public CarController
{
public:
    enum class Mode : int
    {
        Idle = -1,
        DriveAway = 1,
        DriveIn = 2,
    };

    void SetCar(LogicCar* car) override;
    void OnRaceStart() override;
    void Update(int dtMs) override;

    /// `target` is the position of the node to stop at. Without one the car stands.
    void DriveTo(Mode mode, std::optional<ombrel::core::vector3df> target, float cruiseSpeedKmh);
    /// True anywhere along the target's chord of the line.
    bool HasReachedTarget() const;
    /// m from the present speed.
    float GetBrakingDistance() const;

private:
    float GetDistanceToTargetSquared() const;
    void PlayModeSound();

    std::optional<ombrel::core::vector3df> m_target;
    Mode m_mode = Mode::Idle;
    Mode m_previousMode = Mode::Idle;  ///< Differs until the new mode's sound has been played.
};
