/*
 * Hands the call to the car, which SetCar() must have provided.
 */
#include "Race/Control/CarController.h"

#include "Race/Cars/LogicCar.h"

void CarController::ApplySpeedCap()
{
    m_car->ApplySpeedCap();
}
