/*
 * Splits a menu car's load in two: Create gathers the stored paint into a job, and BuildCar later
 * turns the job into a RaceCar and gives it to the receiver.
 */
#include "Render/Car/CarLoadingThread.h"

#include "Data/CarManager.h"
#include "GameOptions/GameOptions.h"
#include "Race/Control/MenuCarController.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"

CarLoadingThread CarLoadingThread::Create(int carIndex, Receiver& receiver, int viewKind, bool defaultPaint)
{
    CarLoadingThread job{carIndex, &receiver, viewKind, defaultPaint};
    if (carIndex >= 0 && carIndex < CarManager::GetInstance().GetCarCount() && !defaultPaint)
    {
        const int stored = RaceCarGame::Get().GetStoredPaint(CarManager::GetInstance().GetCarAt(carIndex).m_id, 0);
        // The clamp comes before the narrowing to a byte: -1 becomes 0 and 300 becomes 255 instead
        // of wrapping to 44.
        job.colourIndex = static_cast<uint8_t>(std::clamp(stored, 0, 255));
    }
    return job;
}

void CarLoadingThread::BuildCar() const
{
    // A job without a receiver or with an index outside the table ends silently, so a receiver
    // cannot count on being called.
    if (!receiver || carIndex < 0 || carIndex >= CarManager::GetInstance().GetCarCount())
        return;
    CarSetup setup;
    setup.menuCar = true;
    setup.simpleView = viewKind == kDetailedView ? true
                       : viewKind == kGameView   ? RaceCarGame::Get().UsesSimpleMenuView()
                                                 : false;
    setup.defaultPaint = defaultPaint;
    setup.materialLevel = GameOptions::GetBoolValue("use_menu_car_per_pixel_light", false) ? 0 : 1;
    setup.colourIndex = defaultPaint ? 0 : colourIndex;

    const RacerIdentity identity{CarManager::GetInstance().GetCarAt(carIndex), carIndex, 0, eControlType::Controller};
    auto car = std::make_shared<RaceCar>(identity, setup, 0, nullptr, std::make_unique<MenuCarController>());
    receiver->ReceiveCar(std::move(car));
}
