#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "Data/Archives/CCustomFileSystem.h"
#include "Data/Objects/GameObjectManager.h"
#include "Data/TrackList.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Tracking/TrackingFakes.h"
#include "Ombrel/Support/TestDevice.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Control/CarController.h"
#include "Race/Navigation/NavLineManager.h"
#include "Race/Physics/CarData.h"
#include "Race/RaceServices.h"
#include "Race/Script/ScriptManager.h"
#include "Race/Triggers/TriggerManager.h"
#include "Render/Car/RaceCar.h"
#include "Render/Car/RaceCarScene.h"
#include "Scenes/GameEngineFactory.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "Scenes/TrackScene.h"
#include "Support/TestFiles.h"
#include "host/Log.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/io/IReadFile.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <set>

using namespace ombrel;

namespace
{

constexpr int kOpponents = 19;
constexpr int kMostLoadingCalls = 2000;
/// The fixtures' reward for each opponent knocked out.
constexpr uint32_t kKnockoutCoins = 50;

/// A race with no game above it: the grid comes from the scene being loaded.
class SceneRaceServices : public RaceServices
{
public:
    PhysicCar* GetLocalPlayer() const override { return scene ? scene->GetSimulatedRacers().front() : nullptr; }
    std::span<RaceCarBase* const> GetRacers() const override
    {
        return scene ? scene->GetSimulatedRacers() : std::span<RaceCarBase* const>();
    }
    std::optional<GridPlacement> GetGridPlacement(int slot) const override
    {
        const scene::ISceneNode* node = scene ? scene->GetGridDummy(static_cast<unsigned>(slot)) : nullptr;
        if (!node)
            return std::nullopt;
        return GridPlacement{node->getPosition(), node->getRotation()};
    }
    RaceType GetRaceType() const override { return raceType; }
    int GetLapCount() const override { return 3; }
    bool IsRaceRunning() const override { return true; }

    TrackScene* scene = nullptr;
    RaceType raceType = RaceType::Standard;
};

/// Cars get their models through the game's scene manager.
class SceneCarGame : public RaceCarGame
{
public:
    scene::CSceneManager* GetSceneManager() const override { return GameSceneManager::GetInstance(); }
    /// The cars' gate of the game's scene manager, as the game gives it.
    scene::ISceneNode* GetCarParentNode(bool /*player*/) const override
    {
        return &GameSceneManager::GetInstance()->GetCarGateNode();
    }
};

/// A game that has set up a race, as far as the scenes see it; it keeps what the scene hands back.
class RaceSetupGame : public SceneServices
{
public:
    RaceSetupGame() { Install(this); }
    ~RaceSetupGame() override { Install(nullptr); }

    SceneRaceSetup GetRaceSetup() const override { return setup; }
    void SetRaceTimes(const SceneRaceTimes& given) override { times = given; }
    int GetCurrentStateId() const override { return stateId; }
    SceneRaceFlow GetRaceFlow() const override { return flow; }
    void AdvanceRaceClock(int ms) override { clockMs += ms; }

    SceneRaceSetup setup{.isSet = true, .opponentCount = kOpponents};
    /// Those of a race before, which a new race must not keep.
    SceneRaceTimes times{.raceTimeMs = 90000, .targetTimesMs = {1, 2, 3}, .gridOverride = 5};
    int stateId = -1;
    SceneRaceFlow flow;
    int clockMs = 0;
};

/// The generated circuits with the device, data and race services that a race needs.
class TrackLoading : public testing::Test
{
protected:
    TrackLoading() : m_previousFolder(std::filesystem::current_path())
    {
        RaceServices::Install(&services);
        RaceCarGame::Install(&carGame);
        ScriptManager::GetInstance().Init();
        manager = GameSceneManager::GetInstance();
        Game::s_opponentCount = kOpponents;
    }
    ~TrackLoading() override
    {
        std::filesystem::current_path(m_previousFolder);
        TriggerManager::DestroyInstance();
        ScriptManager::DestroyInstance();
        NavLineManager::DestroyInstance();
        GameObjectManager::DestroyInstance();
        StringManager::Destroy();
        RaceCarGame::Install(nullptr);
        RaceServices::Install(nullptr);
    }

    /// The fixtures' templates and broken tracks.
    void UseFixtures()
    {
        std::filesystem::current_path(test::Fixture());
        device.Device().getFileSystem()->addUnzipArchive(test::Fixture());
        EXPECT_TRUE(data.data.Create(*device.Device().getFileSystem()));
    }

    /// The generated game data, circuits and cars.
    void UseGeneratedData()
    {
        std::filesystem::current_path(test::DataRoot());
        auto& files = dynamic_cast<CCustomFileSystem&>(*device.Device().getFileSystem());
        for (const char* archive : {"data/other.cvk", "data/objects.cvk", "data/cars.cvk", "data/car_meshes.cvk",
                                    "tex_pvx/car_tex.cvk", "tex_pvx/other_tex.cvk"})
            EXPECT_TRUE(files.addArchive(archive)) << archive;
        EXPECT_TRUE(GameObjectManager::GetInstance().Load(files));
        EXPECT_TRUE(data.data.Create(files));
        data.cars.Finalize();
        // The opponents are named from the texts.
        StringManager::Create(files);
    }

    int TrackIndex(int id) const { return FindTrackIndex(GetTrackList(), id); }

    /// Runs the loading to its end, or until it fails.
    bool Load(TrackScene& scene)
    {
        scene.Load();
        int step = 0;
        progress.clear();
        for (int calls = 0; calls < kMostLoadingCalls; ++calls)
        {
            if (scene.Setup(&step))
                return true;
            progress.push_back(scene.GetLoadingProgress(step));
            if (scene.HasLoadFailed())
                return false;
        }
        ADD_FAILURE() << "the loading stopped at step " << step;
        return false;
    }

    /// Cars of the fixture's physics, driven by the computer.
    void AddCars(TrackScene& scene, int count = kOpponents + 1)
    {
        const auto file = device.Device().getFileSystem()->openFile("coupe.car");
        ASSERT_TRUE(file);
        const CarModel physics(CarData::Read(*file).value(), Drivetrain::RearWheel, {});
        for (int i = 0; i < count; ++i)
        {
            const RacerIdentity identity{.carTemplate = m_carTemplate, .racerId = i};
            scene.AddRacerToRace(m_cars.emplace_back(identity, CarSetup(), physics, nullptr));
        }
    }

    GameEngineFactory& factory = g_gameEngineFactory;
    test::TestDevice device{320, 200};
    SceneRaceServices services;
    SceneCarGame carGame;
    std::vector<int> progress;  ///< the loading screen's percentage after each call
    GameDataOwners data;
    GameSceneManager* manager = nullptr;

private:
    std::filesystem::path m_previousFolder;
    CTemplateRaceCar m_carTemplate;
    std::deque<RaceCarBase> m_cars;
};

TEST_F(TrackLoading, LoadsAGeneratedTrackForwardAndReversedWithTwentyCars)
{
    ASSERT_NE(manager, nullptr);
    UseGeneratedData();
    // By day both ways, at night, and in the rain.
    const std::pair<int, bool> races[] = {{1, false}, {1, true}, {2, false}, {3, false}};
    for (const auto& [trackId, reversed] : races)
    {
        const std::string name = GetTrackKey(GetTrackList(), trackId) + (reversed ? "_reversed" : "_forward");
        SCOPED_TRACE(name);
        TrackScene scene(TrackIndex(trackId), reversed);
        services.scene = &scene;
        ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
        ASSERT_EQ(scene.GetRacerCount(), kOpponents + 1);
        EXPECT_TRUE(scene.GetRaceCars().front()->HasModels());
        // Outside a game no car takes the one-level hi-res model: each can step down to its mid detail.
        for (const RaceCar* car : scene.GetRaceCars())
            EXPECT_TRUE(car->GetPartNode(static_cast<int>(CarPart::MidRes))) << car->GetRacerId();

        EXPECT_TRUE(std::ranges::is_sorted(progress));
        EXPECT_EQ(progress.back(), 100);
        EXPECT_EQ(scene.GetLoadingProgress(TrackScene::kLastLoadingStep), 100);
        EXPECT_TRUE(NavLineManager::GetInstance().HasLines());
        EXPECT_FALSE(g_sceneBounds.isEmpty());
        std::set<const scene::ISceneNode*> grid;
        for (unsigned slot = 0; slot <= kOpponents; ++slot)
            grid.insert(scene.GetGridDummy(slot));
        EXPECT_EQ(grid.size(), kOpponents + 1u);
        EXPECT_FALSE(grid.contains(nullptr));

        // The cars start on their own slots, and race.
        std::set<std::pair<int, int>> places;
        for (const RaceCarBase* car : scene.GetSimulatedRacers())
            places.emplace(static_cast<int>(car->GetPosition().X), static_cast<int>(car->GetPosition().Z));
        EXPECT_EQ(places.size(), kOpponents + 1u);

        // From behind the grid, looking along it.
        const scene::ISceneNode& first = *scene.GetGridDummy(kOpponents);
        // The nodes face the way of a forward race.
        const core::vector3df ahead = first.getRotation() * core::vector3df(0, 0, reversed ? -1.0f : 1.0f);
        const boost::intrusive_ptr<scene::CCameraSceneNode> camera = new scene::CCameraSceneNode();
        manager->getRootSceneNode()->addChild(camera);
        camera->setPosition(first.getWorldPosition() - ahead * 12.0f + core::vector3df(0, 6, 0));
        camera->setTarget(first.getWorldPosition() + ahead * 40.0f);
        camera->setAspectRatio(320.0f / 200.0f);
        scene.UpdateRace(0);
        manager->setCurrentCamera(camera);
        manager->animate(0.0f);
        device.BeginFrame();
        manager->DrawScene();
        const video::ImagePtr picture = device.Screenshot();
        test::SavePng(*picture, "/tmp/scenes_" + name + ".png");

        std::set<uint32_t> colours;
        for (int y = 0; y < 200; y += 10)
            for (int x = 0; x < 320; x += 10)
            {
                const video::SColor c = device.PixelAt(x, y);
                colours.insert(c.R << 16 | c.G << 8 | c.B);
            }
        EXPECT_GT(colours.size(), 20u) << "the picture is nearly one colour";

        for (RaceCarBase* car : scene.GetSimulatedRacers())
            car->SetControlType(eControlType::Controller);
        for (int frame = 0; frame < 90; ++frame)
            scene.UpdateRace(33);
        // Without a race state the places are not live; they are ranked on request.
        EXPECT_TRUE(scene.GetSimulatedRanking().empty());
        scene.UpdateRanking();
        EXPECT_EQ(scene.GetSimulatedRanking().size(), kOpponents + 1u);
        EXPECT_GT(scene.GetTopSpeed(), 30.0f);

        manager->setCurrentCamera(nullptr);
        camera->remove();
        services.scene = nullptr;
    }
}

TEST_F(TrackLoading, GivesATrackItsDefaultFieldWhenNoCountIsSet)
{
    UseFixtures();
    std::filesystem::current_path(test::DataRoot());
    Game::s_opponentCount = -1;
    TrackScene scene(TrackIndex(1), false);
    ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
    // The fixtures' circuits start seven opponents: eight racers, with a node each.
    for (unsigned slot = 0; slot < 8; ++slot)
        EXPECT_NE(scene.GetGridDummy(slot), nullptr) << slot;
    EXPECT_THROW(scene.GetGridDummy(8), std::out_of_range);
}

TEST_F(TrackLoading, GivesOnlyThePlayersCarTheBonusesOfTheHiredCrew)
{
    UseGeneratedData();
    CrewManager& crew = data.data.GetCrewManager();
    for (const CTemplateCrewItem* item : crew.GetAvailableCrewItems(RaceType::Standard, false))
        crew.HireCrewMember(item->m_id, CrewManager::kBought, "");
    TrackScene scene(TrackIndex(1), false);
    services.scene = &scene;
    ASSERT_TRUE(Load(scene)) << scene.GetLoadError();

    // The first boosts of the race engineer and of the tyre specialist in Content/GameData/economy.toml; the cars of
    // a race outside the game have no upgrades of their own.
    const CarSetup& player = scene.GetRaceCars().front()->GetSetup();
    EXPECT_FLOAT_EQ(player.highSpeedTorqueBonus, 2.0f);
    EXPECT_FLOAT_EQ(player.lowSpeedTorqueBonus, 2.0f);
    EXPECT_FLOAT_EQ(player.gripBonus, 3.0f);
    EXPECT_FLOAT_EQ(player.brakeBonus, 3.0f);
    const CarSetup& opponent = scene.GetRaceCars()[1]->GetSetup();
    EXPECT_FLOAT_EQ(opponent.highSpeedTorqueBonus, 0.0f);
    EXPECT_FLOAT_EQ(opponent.gripBonus, 0.0f);
    services.scene = nullptr;
}

TEST_F(TrackLoading, EndsTheTutorialsRaceEntryOnceItsRaceHasLoaded)
{
    UseFixtures();
    std::filesystem::current_path(test::DataRoot());
    RecordingTracking tracking;
    tracking.manager.loadEventDefinitionsFromText(
        R"({"events":{"51833":{"name":"tutorial","params":[{"p":"tutorial_action"},{"p":"tutorial_progress"}]}}})",
        false);
    ProfileSaveManager::GetInstance().Load(-1);
    PlayerProfile& profile = ProfileSaveManager::GetInstance().GetProfile(-1);
    const struct
    {
        std::vector<size_t> underWay;
        int32_t ended;  ///< the progress id whose end is reported; 0 for none
    } cases[] = {{{4}, 120249}, {{9}, 120256}, {{4, 9}, 120256}, {{}, 0}, {{1, 6}, 0}};
    for (const auto& each : cases)
    {
        profile.online.TutInter = {};
        for (const size_t marker : each.underWay)
            profile.online.TutInter[marker] = true;
        TrackScene scene(TrackIndex(1), false);
        ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
        std::vector<int32_t> ended;
        for (const SentEvent& event : tracking.Flush())
            if (event.id == 51833)
            {
                EXPECT_EQ(event.values[0].asInt(), 52245);
                ended.push_back(event.values[1].asInt());
            }
        EXPECT_EQ(ended, each.ended ? std::vector<int32_t>{each.ended} : std::vector<int32_t>{}) << each.ended;
        if (each.ended == 120256)
        {
            EXPECT_FALSE(profile.online.TutInter[9]);
        }
        else if (each.ended == 120249)
        {
            EXPECT_FALSE(profile.online.TutInter[4]);
        }
    }
}

TEST_F(TrackLoading, StartsThePlayerAheadByTheGridCrewInRacesFromAGrid)
{
    UseGeneratedData();
    CrewManager& crew = data.data.GetCrewManager();
    // The crew member whose boosts move the player forward, as Content/GameData/economy.toml has it.
    constexpr int kStartPositionCrew = 4;
    constexpr int kFirstCrewId = 6001;
    int gridCrew = -1;
    for (int id = kFirstCrewId; id < kFirstCrewId + 8; ++id)
        if (const CTemplateCrewItem* item = crew.GetCrewItem(id); item && item->m_crewType == kStartPositionCrew)
            gridCrew = id;
    ASSERT_NE(gridCrew, -1);

    const auto gridSlots = [&](RaceType raceType) {
        services.raceType = raceType;
        TrackScene scene(TrackIndex(1), false);
        services.scene = &scene;
        std::vector<int> slots;
        EXPECT_TRUE(Load(scene)) << scene.GetLoadError();
        for (const RaceCarBase* car : scene.GetSimulatedRacers())
            slots.push_back(car->GetGridSlot());
        services.scene = nullptr;
        return slots;
    };
    const std::vector<int> standard = gridSlots(RaceType::Standard);
    const std::vector<int> qualification = gridSlots(RaceType::Qualification);
    crew.HireCrewMember(gridCrew, CrewManager::kBought, "");
    const int places = static_cast<int>(std::ceil(crew.GetActiveBoostStats().gridAdvance * (kOpponents + 1) / 100.0));
    ASSERT_GT(places, 0);

    // The player moves that many places ahead, and the racer that was there takes the player's slot.
    ASSERT_GT(standard[0], 0) << "the player starts in front, with nowhere to move";
    std::vector<int> expected = standard;
    const int ahead = std::max(standard[0] - places, 0);
    std::ranges::replace(expected, ahead, standard[0]);
    expected[0] = ahead;
    EXPECT_EQ(gridSlots(RaceType::Standard), expected);
    // A qualification does not start from a grid.
    EXPECT_EQ(gridSlots(RaceType::Qualification), qualification);
}

TEST_F(TrackLoading, LoadsATracksTexturesInItsWeather)
{
    UseGeneratedData();
    using Weather = SceneEnvironment::Weather;
    // Ravenfell, the third circuit, lies in the rain; the scene says so before its first file loads.
    const std::pair<int, Weather> tracks[] = {{1, Weather::Dry}, {3, Weather::Rain}, {2, Weather::Dry}};
    for (const auto& [trackId, weather] : tracks)
    {
        TrackScene scene(TrackIndex(trackId), false);
        int step = 0;
        EXPECT_FALSE(scene.Setup(&step));
        EXPECT_EQ(SceneEnvironment::GetInstance().GetWeather(), weather) << trackId;
    }
}

TEST_F(TrackLoading, TakesTheFogAndLightOfTheTracksTemplate)
{
    UseFixtures();
    SceneEnvironment::DestroyInstance();
    SceneEnvironment& environment = SceneEnvironment::GetInstance();
    EXPECT_EQ(environment.GetFogColour(), core::vector3df(128.0f, 128.0f, 128.0f));
    EXPECT_EQ(std::tuple(environment.GetFogStart(), environment.GetFogEnd(), environment.GetFogFactor()),
              std::tuple(0.0f, 1000.0f, 0.0f));

    // Alder Park's fog starts at 40 m and hides all at 3600 m, at full strength; its volume fog has the same ends.
    environment.Load(TrackIndex(1), false);
    EXPECT_EQ(std::tuple(environment.GetFogStart(), environment.GetFogEnd(), environment.GetFogFactor()),
              std::tuple(40.0f, 3600.0f, 1.0f));
    EXPECT_EQ(environment.GetFogVolume(), core::vector3df(40.0f, 1820.0f, 3600.0f));
    const CTemplateTrack& track = FindTrack(GetTrackList(), 1);
    EXPECT_FLOAT_EQ(environment.GetShadowColour().X, track.m_look.m_shadowColor.red / 255.0f);
    EXPECT_EQ(environment.GetFogColour().Z, static_cast<float>(track.m_look.m_fogColor.blue));
    SceneEnvironment::DestroyInstance();
}

TEST_F(TrackLoading, NamesTheMissingFileOfABrokenTrack)
{
    UseFixtures();
    host::LogCapture log;
    const std::pair<int, const char*> cases[] = {
        {10, "nomodel.bdae"},
        {11, "noextraExtra.bdae"},
        {12, "nonavNav.NVL"},
    };
    for (const auto& [id, file] : cases)
    {
        TrackScene scene(TrackIndex(id), false);
        EXPECT_FALSE(Load(scene));
        EXPECT_THAT(scene.GetLoadError(), testing::HasSubstr(file));
    }
}

TEST_F(TrackLoading, KnocksOutTheLastCarEachLapAndPaysOnlyForOpponents)
{
    UseFixtures();
    test::TempDir home;
    setenv("SPEEDHALL_HOME", home.Path().c_str(), 1);
    ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
    // A new player: the slot counts as loaded from now on, so that the coins stay.
    saves.Load(saves.GetCurrentSlot());
    StringManager::Create(*device.Device().getFileSystem());
    services.raceType = RaceType::Knockout;
    TrackScene scene(TrackIndex(10), false);
    services.scene = &scene;
    Game::s_opponentCount = 3;
    AddCars(scene, 4);
    const auto cars = scene.GetSimulatedRacers();
    const auto rank = [&](std::array<int, 4> laps) {
        for (size_t i = 0; i < cars.size(); ++i)
            cars[i]->SetLap(laps[i]);
        scene.UpdateRanking();
        scene.UpdateRaceTypeRules(33);
    };
    const uint32_t coins = GetCurrentProfile().career.Coins;

    // The player, racer 0, is last: on lap 2 of three, it goes first.
    rank({1, 2, 2, 2});
    EXPECT_TRUE(cars[0]->IsEliminated());
    EXPECT_EQ(std::count_if(cars.begin(), cars.end(), [](auto* car) { return car->IsEliminated(); }), 1);
    EXPECT_EQ(uint32_t(GetCurrentProfile().career.Coins), coins) << "paid for the player's own knockout";

    // Nobody else goes until the car before the last reaches lap 3; then the leader's finish takes all behind it.
    rank({1, 2, 2, 2});
    EXPECT_EQ(std::count_if(cars.begin(), cars.end(), [](auto* car) { return car->IsEliminated(); }), 1);
    rank({1, 4, 3, 3});
    EXPECT_TRUE(cars[2]->IsEliminated() && cars[3]->IsEliminated());
    EXPECT_FALSE(cars[1]->IsEliminated());
    EXPECT_EQ(uint32_t(GetCurrentProfile().career.Coins), coins + 2 * kKnockoutCoins);
    unsetenv("SPEEDHALL_HOME");
    services.scene = nullptr;
}

TEST_F(TrackLoading, GivesTheGameTheTimesOfItsRaceEventAndNoneOfARaceBefore)
{
    UseGeneratedData();
    test::TempDir home;
    setenv("SPEEDHALL_HOME", home.Path().c_str(), 1);
    ProfileSaveManager& saves = ProfileSaveManager::GetInstance();
    saves.Load(saves.GetCurrentSlot());
    RaceSetupGame game;
    // The second event of Content/GameData/championships.toml, the Quayside Time Trial: times of 57, 61 and 65 s, and
    // no fixed start place. A race of no event, as the first race is, has no times and starts where the tutorial says.
    constexpr int kTimeTrialEvent = 4002;
    const struct
    {
        int eventId;
        SceneRaceTimes expected;
    } races[] = {{kTimeTrialEvent, {57000, {57000, 61000, 65000}, 0}}, {-1, {0, {0, 0, 0}, 0}}};
    for (const auto& race : races)
    {
        SCOPED_TRACE(race.eventId);
        game.setup.eventId = race.eventId;
        game.times = {.raceTimeMs = 90000, .targetTimesMs = {1, 2, 3}, .gridOverride = 5};
        TrackScene scene(TrackIndex(2), false);
        services.scene = &scene;
        ASSERT_TRUE(Load(scene)) << scene.GetLoadError();
        EXPECT_EQ(game.times.raceTimeMs, race.expected.raceTimeMs);
        EXPECT_EQ(game.times.targetTimesMs, race.expected.targetTimesMs);
        EXPECT_EQ(game.times.gridOverride, race.expected.gridOverride);
        services.scene = nullptr;
    }
    unsetenv("SPEEDHALL_HOME");
}

TEST_F(TrackLoading, RunsTheGamesRaceClockOnlyWhileTheRaceIsUnderWay)
{
    UseFixtures();
    RaceSetupGame game;
    TrackScene scene(TrackIndex(10), false);
    services.scene = &scene;
    AddCars(scene, 2);
    // The state that holds the clock still while the race goes on under it.
    constexpr int kFrozenClockState = 38;
    const struct
    {
        int stateId;
        bool raceEnded;
        int expectedMs;
    } cases[] = {{-1, false, 10 * 33}, {kFrozenClockState, false, 0}, {-1, true, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.stateId << ", ended " << c.raceEnded);
        game.stateId = c.stateId;
        game.flow.raceEnded = c.raceEnded;
        game.clockMs = 0;
        for (int frame = 0; frame < 10; ++frame)
            scene.UpdateRace(33);
        EXPECT_EQ(game.clockMs, c.expectedMs);
    }
    services.scene = nullptr;
}

}  // namespace
