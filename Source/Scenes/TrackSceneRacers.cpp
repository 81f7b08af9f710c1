#include "Scenes/TrackScene.h"

#include "App/Core/Log.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "GameOptions/GameOptions.h"
#include "Online/CChallengeManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/AI/OpponentTuning.h"
#include "Race/Opponents/OpponentCarSettings.h"
#include "Race/RaceServices.h"
#include "Race/RaceSimulation.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneServices.h"
#include "Scenes/StartingGrid.h"
#include "ombrel/video/IVideoDriver.h"
#include "ombrel/video/texture/CTextureManager.h"
#include "ombrel/video/texture/ITexture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace
{

/// Material levels of the car's lighting: per pixel for the player, per vertex or plainer for the opponents.
constexpr uint8_t kPerPixelLighting = 0;
constexpr uint8_t kPerVertexLighting = 1;
constexpr uint8_t kPlainLighting = 3;

uint8_t StoredPaint(int32_t carId)
{
    const bool hasProfile = SceneServices::Get().GetRaceSetup().isSet;
    const PlayerProfile::CarsData* data = hasProfile ? std::as_const(GetCurrentProfile()).GetCarData(carId) : nullptr;
    return data ? data->Clr : 0;
}

/// The event's difficulty, as the upgrade statistics take it.
float UpgradeDifficulty()
{
    const int eventId = SceneServices::Get().GetRaceSetup().eventId;
    if (eventId < 0)
        return 0.0f;
    // The template keeps the difficulty plus six.
    return GameDataManager::GetInstance().GetRaceEvent(eventId).m_opponentLevel - 6.0f;
}

/// What the player's car brings to a race: its upgrades, and the bonuses of the active crew on top.
UpgradeStats PlayerCarStats(const CarSettings& settings, const UpgradeStages& stages)
{
    UpgradeStats stats = CarManager::GetInstance().ComputeUpgradeStats(settings.carId, stages, settings.racemod, false,
                                                                       UpgradeDifficulty());
    stats += GameDataManager::GetInstance().GetCrewManager().GetActiveBoostStats().car;
    return stats;
}

/// The event value: the race event's difficulty value, or, in a race of no event, the race tutorial's while the
/// tutorial is not done.
float EventValue(int eventId)
{
    const GameDataManager& data = GameDataManager::GetInstance();
    if (eventId >= 0)
        return std::trunc(data.GetRaceEventFloat1(eventId));
    return GetCurrentProfile().settings.TutPwnd ? 0.0f : data.GetRaceTutorial().m_opponentLevel;
}

/// Whether the event of that id, or the default record for a negative one, belongs to no bracket.
bool IsStandaloneEvent(int eventId)
{
    return GameDataManager::GetInstance().GetRaceEventBracketId(eventId) == kNoBracket;
}

int SumOfStages(const UpgradeStages& stages)
{
    return std::accumulate(stages.begin(), stages.end(), 0);
}

int CrewBoostTotal()
{
    return GameDataManager::GetInstance().GetCrewManager().GetBoostTotal(true);
}

/// The player's car sets the opponents' difficulty from its upgrades and crew, or a standalone event sets it.
void SetSpawnDifficulty(const UpgradeStages& stages)
{
    const int eventId = SceneServices::Get().GetRaceSetup().eventId;
    const float event = EventValue(eventId);
    const bool standalone = eventId >= 0 && IsStandaloneEvent(eventId);
    RaceServices::Get().SetRaceDifficulty(RaceDifficulty::ForSpawn(SumOfStages(stages), CrewBoostTotal(),
                                                                   standalone ? std::optional(event) : std::nullopt));
}

void SetRefreshDifficulty(const UpgradeStages& stages)
{
    const int eventId = SceneServices::Get().GetRaceSetup().eventId;
    const float event = EventValue(eventId);
    const bool standalone = IsStandaloneEvent(eventId);
    RaceServices::Get().SetRaceDifficulty(RaceDifficulty::ForRefresh(SumOfStages(stages), CrewBoostTotal(),
                                                                     standalone ? std::optional(event) : std::nullopt));
}

void ApplyUpgradeStats(CarSetup& setup, const UpgradeStats& stats)
{
    setup.brakeBonus = stats.braking;
    setup.highSpeedTorqueBonus = stats.topSpeed;
    setup.lowSpeedTorqueBonus = stats.acceleration;
    setup.gripBonus = stats.grip;
    setup.inertiaReduction = stats.inertia;
    setup.impactReduction = stats.impact;
    setup.reductionP101 = stats.handling1;
    setup.reductionP102 = stats.handling2;
    setup.reductionP103 = stats.handling3;
}

/// Who an opponent of a challenge race stands for: the run that it follows and the player who recorded it.
struct Challenger
{
    boost::shared_ptr<TrackCheckpointsData> run;  ///< Empty when the opponent follows none.
    boost::shared_ptr<CChallengeOpponent> opponent;
};

Challenger FindChallenger(int racerIndex)
{
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    const int opponent = racerIndex - 1;
    return {.run = challenges.getOpponent(static_cast<unsigned>(opponent)),
            .opponent = challenges.createOpponentRecord(opponent)};
}

/// The opponent races under the other player's name, and paces itself by the run, which the car, the opponent's
/// record and the challenge's results share.
void FollowChallenger(RaceCar& car, const Challenger& challenger)
{
    if (!challenger.opponent)
        return;
    if (const boost::shared_ptr<TrackCheckpointsData> run = challenger.run)
        car.SetRecordedRun(std::shared_ptr<TrackCheckpointsData>(run.get(), [run](TrackCheckpointsData*) {}));
    car.SetRacerName(challenger.opponent->GetDisplayName());
    car.SetOnlineCredential(challenger.opponent->GetCredential());
}

}  // namespace

std::array<int, kUpgradePartCount> TrackScene::RecordedRunStages(const TrackCheckpointsData& run)
{
    const TrackCheckpointsData::Header& header = run.header;
    UpgradeStages stages{};
    stages[static_cast<int>(UpgradeType::Engine)] = header.engineStage;
    stages[static_cast<int>(UpgradeType::Brakes)] = header.brakesStage;
    stages[static_cast<int>(UpgradeType::Suspension)] = header.suspensionStage;
    stages[static_cast<int>(UpgradeType::Gearbox)] = header.gearboxStage;
    return stages;
}

void TrackScene::ApplyRecordedRun(CarSetup& setup, const TrackCheckpointsData& run)
{
    // A run with checkpoints has its first four performance values raised, so that the pace it keeps stays within
    // the car's reach.
    constexpr float kRunPerformanceScale = 1.5f;
    constexpr float kLeastRunPerformance = 5.0f;
    const TrackCheckpointsData::Header& header = run.header;
    setup.colourIndex = static_cast<uint8_t>(header.colourIndex);
    setup.upgrades.racemod = header.raceMod != 0;
    const auto raised = [&](float value) {
        return run.checkpoints.empty() ? value : std::max(kLeastRunPerformance, kRunPerformanceScale * value);
    };
    setup.brakeBonus = raised(header.performance[0]);
    setup.highSpeedTorqueBonus = raised(header.performance[1]);
    setup.lowSpeedTorqueBonus = raised(header.performance[2]);
    setup.gripBonus = raised(header.performance[3]);
    setup.inertiaReduction = header.performance[4];
    setup.impactReduction = header.performance[5];
    setup.reductionP101 = header.performance[6];
    setup.reductionP102 = header.performance[7];
    setup.reductionP103 = header.performance[8];
}

bool TrackScene::SpawnNextRacer()
{
    const int index = spawnIndex;
    const bool player = index == 0;
    CarManager& cars = CarManager::GetInstance();
    SceneServices& services = SceneServices::Get();
    const CarSettings settings = services.GetCarSettings(index);
    // In a challenge race each opponent stands for another player, whose car it drives and whose run it follows.
    const Challenger challenger = !player && challengeRace ? FindChallenger(index) : Challenger();
    const TrackCheckpointsData* run = challenger.run.get();
    int carIndex = run ? cars.GetCarIndex(run->header.carId) : settings.GetCarIndex();
    if (carIndex < 0 || carIndex >= cars.GetCarCount())
        carIndex = 0;

    if (cars.GetCarCount() > 0)
    {
        CarSetup setup;
        // The player's car may take the one-level hi-res model; the others keep the levels of detail of the full one.
        setup.simpleView = player && services.UsesHighCarLod();
        setup.materialLevel = player ? kPerPixelLighting
                              : GameOptions::GetBoolValue("use_opponent_car_per_vertex_light", false)
                                  ? kPerVertexLighting
                                  : kPlainLighting;
        setup.upgrades = settings;
        if (services.GetCurrentStateName() == "GS_Replay_Load")
            if (const std::optional<RenderOptionFlags> flags = ReplayManager::GetInstance().NextCarRenderFlags())
                setup.renderOptions = *flags;
        const CTemplateRaceCar& carTemplate = cars.GetCarAt(carIndex);
        // The player drives the paint stored for the car; each opponent is given one of the car's paints.
        if (player)
            setup.colourIndex = StoredPaint(carTemplate.m_id);
        UpgradeStages stages{};
        if (run)
            stages = RecordedRunStages(*run);
        else
            std::copy(settings.upgrades.begin(), settings.upgrades.end(), stages.begin());
        if (player)
        {
            ApplyUpgradeStats(setup, PlayerCarStats(settings, stages));
            if (services.GetRaceSetup().isSet)
                SetSpawnDifficulty(stages);
        }
        else
        {
            ApplyUpgradeStats(
                setup, cars.ComputeUpgradeStats(settings.carId, stages, settings.racemod, true, UpgradeDifficulty()));
        }
        if (run)
            ApplyRecordedRun(setup, *run);

        const RacerIdentity identity{.carTemplate = carTemplate,
                                     .carIndex = carIndex,
                                     .racerId = index,
                                     .controlType = player ? eControlType::Player : eControlType::Controller};
        auto* car = new RaceCar(identity, setup, index % 2, this, nullptr);
        car->SetUpgradeStage0(stages[0]);
        car->SetUpgradeStage1(stages[1]);
        car->SetUpgradeStage2(stages[2]);
        car->SetUpgradeStage3(stages[3]);
        if (challengeRace)
            FollowChallenger(*car, challenger);
        else if (player && IsLapEventType(RaceServices::Get().GetRaceType()))
        {
            car->AddGridBonus(GameDataManager::GetInstance().GetCrewManager().GetActiveBoostStats().gridAdvance);
            localRacerIndex = index;
        }
        raceCars.push_back(car);
        logicCars.push_back(car);
        m_simulation->AddRacer(*car);
    }
    spawnIndex += 1;
    return spawnIndex >= spawnCount;
}

bool TrackScene::SpawnRacersStep()
{
    if (spawnIndex < spawnCount && !SpawnNextRacer())
        return false;
    const auto racers = m_simulation->GetRacers();
    const auto placeAt = [&](size_t racer, int slot) {
        racers[racer]->ResetForStart(slot);
        racers[racer]->PlaceOnGrid();
    };
    if (RaceServices::Get().IsMultiplayerActive())
    {
        for (size_t racer = 0; racer < racers.size(); ++racer)
            placeAt(racer, static_cast<int>(racer));
        return true;
    }
    if (challengeRace)
    {
        // The challengers line up in their order ahead of the player, the other opponents behind.
        const int challengers = CChallengeManager::GetInstance().getOpponentCount();
        for (size_t racer = 0; racer < racers.size(); ++racer)
        {
            const int i = static_cast<int>(racer);
            placeAt(racer, i == 0 ? challengers : i <= challengers ? i - 1 : i);
        }
    }
    else
        PlaceRacersOnGrid();
    AssignRacerNames();
    return true;
}

void TrackScene::PlaceRacersOnGrid()
{
    const auto racers = m_simulation->GetRacers();
    std::vector<float> ratios;
    std::optional<PlayerGridStart> player;
    for (const RaceCarBase* car : racers)
    {
        if (car->IsPlayer() && !challengeRace && !player)
            player = PlayerGridStart{.racer = static_cast<int>(ratios.size()),
                                     .gridBonus = car->GetGridBonus(),
                                     .startSetting = SceneServices::Get().GetRaceSetup().gridOverride};
        ratios.push_back(car->GetPerformanceRatio());
    }
    const std::vector<int> slots = ArrangeStartingGrid(ratios, RaceServices::Get().GetRaceType(), player);
    for (size_t i = 0; i < racers.size(); ++i)
    {
        racers[i]->ResetForStart(slots[i]);
        racers[i]->PlaceOnGrid();
    }
}

void TrackScene::AssignRacerNames()
{
    if (raceCars.empty())
        return;
    raceCars.front()->SetRacerName(GetCurrentProfileName());
    const int bots = static_cast<int>(raceCars.size()) - 1;
    std::vector<std::string> names;
    std::vector<std::string> portraits;
    PickBotIdentities(bots, &names, &portraits, Files());
    for (int k = 1; k <= bots; ++k)
    {
        RaceCar& car = *raceCars[k];
        const size_t bot = static_cast<size_t>(k - 1);
        if ((!challengeRace || car.GetRacerName().empty()) && bot < names.size())
            car.SetRacerName(names[bot]);
        if (bot < portraits.size() && !portraits[bot].empty())
        {
            car.SetDisplayName(portraits[bot]);
            KeepTexture(portraits[bot]);
        }
    }
}

std::string TrackScene::GetCurrentProfileName()
{
    return GetCurrentProfile().GetName();
}

void TrackScene::KeepTexture(const std::string& fileName)
{
    ombrel::video::IVideoDriver* driver = Driver();
    if (!driver)
        return;
    if (ombrel::video::TexturePtr texture = driver->getTextureManager()->getTexture(fileName))
        avatarTextures.push_back(std::move(texture));
}

void TrackScene::RefreshPlayerCarStats()
{
    SceneServices& services = SceneServices::Get();
    if (raceCars.empty() || !services.GetRaceSetup().isSet)
        return;
    RaceCar& car = *raceCars.front();
    // The car as the profile has it now, which the race's loading made the current car; a car that the profile does
    // not hold, as the tutorial's, stays as it was spawned.
    CarSettings settings = services.GetCarSettings(0);
    if (const PlayerProfile::CarsData* data = std::as_const(GetCurrentProfile()).GetCarData(settings.carId))
        data->ToCarSettings(settings);
    UpgradeStages stages{};
    std::copy(settings.upgrades.begin(), settings.upgrades.end(), stages.begin());
    ApplyUpgradeStats(car.GetSetup(), PlayerCarStats(settings, stages));
    car.SetUpgradeStage0(stages[0]);
    car.SetUpgradeStage1(stages[1]);
    car.SetUpgradeStage2(stages[2]);
    car.SetUpgradeStage3(stages[3]);
    SetRefreshDifficulty(stages);
}

void TrackScene::DeleteRacers()
{
    m_simulation = std::make_unique<RaceSimulation>();
    ranking.clear();
    rankingScratch.clear();
    eliminatedCars.clear();
    m_eliminated.clear();
    logicCars.clear();
    while (!raceCars.empty())
    {
        delete raceCars.back();
        raceCars.pop_back();
    }
}

// What every racer does together

void TrackScene::SetCarSoundsEnabled(bool on)
{
    for (RaceCar* car : raceCars)
        car->SetSoundEnabled(on);
}

void TrackScene::PauseCarEffects()
{
    for (RaceCar* car : raceCars)
    {
        car->PauseEngineSound();
        car->SetEffectsPaused(true);
    }
}

void TrackScene::ResumeCarEffects()
{
    for (RaceCar* car : raceCars)
    {
        car->ResumeEngineSound();
        car->SetEffectsPaused(false);
    }
}

void TrackScene::SetRacersWeatherCockpitMode()
{
    for (RaceCar* car : raceCars)
    {
        car->SetPartsVisibility(RaceCar::PartsMode::LightsOnly);
        car->SetDriverVisible(false);
    }
}

void TrackScene::SetRacersCaptureMode()
{
    for (RaceCar* car : raceCars)
        car->SetPartsVisibility(RaceCar::PartsMode::Restored);
}

void TrackScene::SetPlayerCarHidden(bool hide)
{
    if (RaceCar* car = GetPlayerCar())
    {
        car->SetKeepHidden(hide);
        car->UpdatePartsVisibility();
    }
}

// The scene that the cars ask

const ombrel::scene::ISceneNode* TrackScene::GetCameraNode() const
{
    if (m_camera && m_camera->GetCameraSceneNode())
        return m_camera->GetCameraSceneNode().get();
    // A view that another camera took over, as a still picture or a test does, is seen from the active one.
    const GameSceneManager* scenes = Scenes();
    return scenes ? scenes->getActiveCamera().get() : nullptr;
}

int TrackScene::GetCameraMode() const
{
    return m_camera ? m_camera->GetMode() : 0;
}

bool TrackScene::IsBoxVisible(const ombrel::core::aabbox3df& box) const
{
    return !m_camera || m_camera->IsBoxVisible(box);
}

bool TrackScene::AllowsHeadlightReflections() const
{
    return WeatherEffects::GetInstance().IsRain();
}

bool TrackScene::UsesCarLights() const
{
    return HasCarLights();
}

std::optional<ombrel::core::vector3df> TrackScene::GetSunPosition() const
{
    return m_sunPosition;
}

std::string TrackScene::GetTrackKey() const
{
    return TrackKey();
}
