/*
 * Gives the same car to the controller base and to the driver, throwing `std::bad_cast` if it is
 * not a `RaceCarBase`.
 */
#include "Race/AI/AIDriverController.h"

#include "Race/Cars/RaceCarBase.h"

void AIDriverController::SetCar(LogicCar* car)
{
    CarController::SetCar(car);
    Reset();
    m_driver.SetCar(dynamic_cast<RaceCarBase&>(*car));
}
