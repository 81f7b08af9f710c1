#pragma once

#include "Race/AI/AIDriver.h"
#include "Race/Control/CarController.h"

/// Lets a computer driver drive a race car: an opponent, or the player's car before the start and after the finish.
class AIDriverController : public CarController
{
public:
    /// The car must be a `RaceCarBase`.
    void SetCar(LogicCar* car) override;
    void OnRaceStart() override { m_driver.OnRaceStart(); }
    void Update(int dtMs) override { m_driver.Update(dtMs); }

    AIDriver& GetDriver() { return m_driver; }

private:
    AIDriver m_driver;
};
