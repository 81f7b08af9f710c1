/*
 * Puts a parked car into the scene for a game object whose data names a car model. Init finds the
 * car by that name, builds it, finishes its load at once, places it by the owner's transform and
 * lights it with the shared environment. Without data, a name or a match, no car is made.
 */
#include "Render/Car/CarMeshComponent.h"

#include "Data/CarManager.h"
#include "Data/Objects/BasicComponents.h"
#include "Data/Objects/GameObject.h"
#include "Race/Cars/CarSetup.h"
#include "Race/Control/MenuCarController.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Render/Nodes/RenderServices.h"
#include "Scenes/BaseScene.h"
#include "Scenes/MeshComponent.h"
#include "Scenes/SceneEnvironment.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace
{

/// Parked cars are racers of their own kind: they have no driver and no place in any race.
constexpr int kParkedCarRacerId = 30;
/// A parked car is always drawn at its highest level of detail.
constexpr int kParkedCarLod = 4;

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // can hold.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

void CutAt(std::string& text, std::string_view marker)
{
    if (const size_t at = text.find(marker); at != std::string::npos)
        text.resize(at);
}

/// One environment for every parked car, as long as the program runs.
SceneEnvironment& ParkedCarEnvironment()
{
    static SceneEnvironment environment;
    return environment;
}

}  // namespace

CarMeshComponent::CarMeshComponent(GameObject& owner) : RuntimeComponent(owner) {}

CarMeshComponent::~CarMeshComponent() = default;

// Compares without regard to case, after cutting the name at its markers: "Abc_HiRes.bdae" is
// looked up as "abc". Returns the car's id, not its row, or -1; isRaceMod is set in every case.
int CarMeshComponent::FindCarByModelName(const std::string& fileName, bool& isRaceMod)
{
    std::string name = Lower(fileName);
    CutAt(name, "_hires");
    CutAt(name, "_fullres");
    CutAt(name, ".bdae");
    for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
    {
        // An empty alternative name is passed over, or it would match a file name that is empty
        // after cutting.
        if (!car.m_altModelName.empty() && name == Lower(car.m_altModelName))
        {
            isRaceMod = true;
            return car.m_id;
        }
        if (name == Lower(car.m_modelName))
        {
            isRaceMod = false;
            return car.m_id;
        }
    }
    isRaceMod = false;
    return -1;
}

void CarMeshComponent::Init()
{
    if (!HasData() || GetData().m_carName.empty())
        return;
    bool isRaceMod = false;
    const int id = FindCarByModelName(GetData().m_carName, isRaceMod);
    if (id == -1)
        return;
    const TransformComponent* transform = GetOwner().GetComponent<TransformComponent>();

    CarSetup setup;
    setup.menuCar = false;
    setup.simpleView = true;
    // A car found by its alternative model takes the default paint.
    setup.defaultPaint = isRaceMod;
    setup.colourIndex = static_cast<uint8_t>(std::clamp(GetData().m_value, 0, 255));

    const CarManager& cars = CarManager::GetInstance();
    const int index = cars.GetCarIndex(id);
    const RacerIdentity identity{cars.GetCarAt(index), index, kParkedCarRacerId, eControlType::None};
    m_car = std::make_unique<RaceCar>(identity, setup, 0, RenderServices::Get().GetCarScene(),
                                      std::make_unique<MenuCarController>());
    // The car is built on this thread, so the main-thread half of its load can follow directly; it
    // must come before the car is placed and updated.
    m_car->FinishLoadOnMainThread();

    if (ombrel::scene::ISceneNode* root = m_car->GetRootNode(); root && transform)
    {
        root->setPosition(transform->GetPosition());
        root->setRotation(QuaternionFromEulerDegrees(transform->GetRotation()));
        root->setScale(transform->GetScale());
        root->setVisible(transform->IsVisible());
        root->updateWorldTransform();
    }
    // Without a transform the car counts as visible and keeps the placement it was built with.
    m_car->SetActive(!transform || transform->IsVisible());
    m_car->SetLodLevel(kParkedCarLod);
    ParkedCarEnvironment().ApplyToCar(m_car.get());
    // An update of 0 ms brings the visuals in line with the settings above without advancing time.
    m_car->UpdateVisuals(0);
}
