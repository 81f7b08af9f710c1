#pragma once

#include "Data/Objects/GameObjectLayer.h"
#include "Data/Templates.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Race/AI/OpponentTuning.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/Control/CarController.h"
#include "Race/RaceServices.h"
#include "Race/RaceSimulation.h"
#include "Race/RaceSounds.h"

#include <deque>
#include <string>
#include <vector>

namespace test
{

/// Writes down what it is asked to play.
struct SoundLog : RaceSounds
{
    void PlaySound(const char* event) override { heard.push_back(event); }
    void PlayVoiceOver(const char* event) override { heard.push_back(event); }
    void PlayMusic(const char* event) override { heard.push_back(event); }
    void ResumeMusic() override { heard.push_back("music"); }
    void PlaySplineSound(const char* event, int id) override { heard.push_back(event + (" on " + std::to_string(id))); }
    void StopNamedSounds(const char* event, int id) override
    {
        heard.push_back(event + (" off " + std::to_string(id)));
    }
    ReverbPreset GetReverbPreset() const override { return reverb; }
    void SetReverbPreset(ReverbPreset preset, float) override { reverb = preset; }

    std::vector<std::string> heard;
    ReverbPreset reverb = ReverbPreset::Exterior;
};

/// A race on the circuit of Tests/Game/Race, with no game above it. One at a time.
class TestRace : public RaceServices, public RaceStepHooks
{
public:
    explicit TestRace(bool reversed = false, uint32_t seed = 1, const std::string& objectFile = "circuit.lvc");
    ~TestRace() override;

    /// `model` names a car of the fixtures. The first car is the player's.
    RaceCarBase& AddCar(const std::string& model, std::unique_ptr<CarController> controller = nullptr);
    /// Puts the first car last on the grid and the others before it in order, and lets the computer drive them all.
    void Start();
    void Step(int dtMs = 33);
    bool HaveAllFinished() const;

    PhysicCar* GetLocalPlayer() const override { return GetRacers().empty() ? nullptr : GetRacers().front(); }
    std::span<RaceCarBase* const> GetRacers() const override { return simulation.GetRacers(); }
    std::optional<GridPlacement> GetGridPlacement(int slot) const override;
    GameObject* FindGameObject(int instanceId) const override { return m_objects.FindObject(instanceId); }
    RaceSounds& GetSounds() const override { return sounds; }
    RaceType GetRaceType() const override { return raceType; }
    int GetLapCount() const override { return lapCount; }
    std::array<uint32_t, 3> GetTargetTimes() const override { return targetTimes; }
    const OpponentTuning& GetOpponentTuning() const override { return tuning; }
    bool IsRaceRunning() const override { return true; }
    void OnRanked(int dtMs) override;
    void Present(int dtMs) override;

    RaceType raceType = RaceType::Standard;
    int lapCount = 3;
    std::array<uint32_t, 3> targetTimes{};
    OpponentTuning tuning{.freePlaces = kMaxRacers};
    CTemplateRaceCar carTemplate;
    mutable SoundLog sounds;
    MemoryFileSystem files;
    RaceSimulation simulation;

private:
    GameDataOwners m_gameData;
    TrackCollision m_collision;
    GameObjectLayer m_objects;
    std::vector<GridPlacement> m_grid;
    std::deque<RaceCarBase> m_cars;
    int m_triggerAgent = -1;
};

}  // namespace test
