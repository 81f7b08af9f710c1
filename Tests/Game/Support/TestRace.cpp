/*
 * Builds a small race on a test circuit without the rest of the game. The constructor loads the
 * track and its objects, AddCar adds the racers, Start puts them on the grid, and Step then moves
 * the simulation. The managers are singletons, so one such race uses them at a time and the
 * destructor takes them down.
 */
#include "Game/Support/TestRace.h"

#include "App/Core/GameRandom.h"
#include "Data/Objects/GameObject.h"
#include "Data/Objects/GameObjectManager.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/Physics/CarData.h"
#include "Race/Script/ScriptManager.h"
#include "Race/Triggers/TriggerManager.h"
#include "ombrel/io/IReadFile.h"

#include <sstream>
#include <stdexcept>

namespace test
{

TestRace::TestRace(bool reversed, uint32_t seed, const std::string& objectFile) : m_objects(objectFile)
{
    Install(this);
    GameRandomState = {seed};
    ScriptManager::GetInstance().Init();
    files.AddFixtures("");

    NavLineManager& lines = NavLineManager::GetInstance();
    if (!lines.LoadTrack(files, "circuitNav.NVL", reversed) || !m_collision.Load(files, "circuit.cln") ||
        !m_collision.BuildSelectors() || !GameObjectManager::GetInstance().Load(files) ||
        !m_objects.Load(files, nullptr))
        throw std::runtime_error("the test circuit does not load");
    // CreateObjects runs only in turns where the lines are already complete. The loop ends once
    // the lines are built and no object is left to create.
    while (!lines.BuildLinesStep() || m_objects.CreateObjects())
        continue;
    for (const GameObject* zone : m_objects.GetObjectsOfType(kSpeedZoneObjectType))
        lines.LoadSpeedZones(zone);

    std::istringstream grid(files.files["grid.txt"]);
    vector3df position;
    // A row is three coordinates and a heading; reading stops at the first row that lacks one of
    // them.
    for (float heading = 0.0f; grid >> position.X >> position.Y >> position.Z >> heading;)
        m_grid.push_back({position, ombrel::core::quaternion::fromAxisAngle(kWorldUp, heading)});
    // The rows are listed in the order for the reversed track, so the forward track takes them
    // from the last.
    if (!reversed)
        std::ranges::reverse(m_grid);
}

TestRace::~TestRace()
{
    TriggerManager::DestroyInstance();
    ScriptManager::DestroyInstance();
    NavLineManager::DestroyInstance();
    GameObjectManager::DestroyInstance();
    Install(nullptr);
}

RaceCarBase& TestRace::AddCar(const std::string& model, std::unique_ptr<CarController> controller)
{
    const Drivetrain drive = model == "hatch" ? Drivetrain::FrontWheel : Drivetrain::RearWheel;
    const CarModel physics(CarData::Read(*files.openFile(model + ".car")).value(), drive, {});
    // The size before the car is added, so ids run from 0 and match the order of the AddCar calls.
    const RacerIdentity identity{.carTemplate = carTemplate, .racerId = static_cast<int>(m_cars.size())};
    RaceCarBase& car = m_cars.emplace_back(identity, CarSetup(), physics, std::move(controller));
    simulation.AddRacer(car);
    return car;
}

void TestRace::Start()
{
    const int count = static_cast<int>(m_cars.size());
    tuning.opponentCount = count - 1;
    NavLineManager::GetInstance().PrepareCars(std::vector<LogicCar*>(GetRacers().begin(), GetRacers().end()));
    for (RaceCarBase& car : m_cars)
    {
        // Shifts the cars by one slot: of four cars, car 0 starts in slot 3 and cars 1 to 3 in
        // slots 0 to 2.
        car.ResetForStart((car.GetRacerId() + count - 1) % count);
        car.PlaceOnGrid();
        car.SetControlType(eControlType::Controller);
    }
    simulation.UpdateRanking();
    // The first car added counts as the player's, so Start needs at least one car.
    m_triggerAgent = TriggerManager::GetInstance().SetPlayerAgent(m_cars.front());
}

void TestRace::Step(int dtMs)
{
    simulation.Step(dtMs, *this);
    // After the simulation, so that the agent is updated with the car's new position.
    TriggerManager::GetInstance().UpdateAgent(m_triggerAgent);
}

bool TestRace::HaveAllFinished() const
{
    // Also true when no car was added.
    return std::ranges::all_of(m_cars, &RaceCarBase::HasFinished);
}

std::optional<GridPlacement> TestRace::GetGridPlacement(int slot) const
{
    // A slot without a grid row throws; the optional is never empty.
    return m_grid.at(slot);
}

void TestRace::OnRanked(int dtMs)
{
    for (RaceCarBase& car : m_cars)
        car.AddPositionScore(dtMs);
}

void TestRace::Present(int dtMs)
{
    m_objects.Update(dtMs);
    TriggerManager::GetInstance().Update();
}

}  // namespace test
