#pragma once

#include "Race/AI/OpponentTuning.h"
#include "Race/RaceServices.h"
#include "Sound/GameRaceSounds.h"

#include <vector>

/// What the race code asks of the game, answered from the `Game`, its track scene and its race-flow flags. Installed
/// by the race loading, before the first car is made, and kept for the rest of the run.
class GameRaceServices final : public RaceServices
{
public:
    /// Installs the one instance, with the opponents' strength of the race being set up.
    static void InstallForRace();

    PhysicCar* GetLocalPlayer() const override;
    std::span<RaceCarBase* const> GetRacers() const override;
    std::optional<GridPlacement> GetGridPlacement(int slot) const override;
    RaceSounds& GetSounds() const override { return m_sounds; }

    RaceType GetRaceType() const override;
    int GetLapCount() const override;
    std::array<uint32_t, 3> GetTargetTimes() const override;
    bool HasStartLine() const override;
    const OpponentTuning& GetOpponentTuning() const override { return m_tuning; }
    void SetRaceDifficulty(const RaceDifficulty& difficulty) override { m_tuning.SetDifficulty(difficulty); }

    bool IsPaused() const override;
    bool IsRaceRunning() const override;
    bool IsCountdownRunning() const override;
    bool IsCountdownActive() const override;

    /// The object of the track scene's objects with that instance id; null while there is no track scene.
    GameObject* FindGameObject(int instanceId) const override;

    bool IsKeyDown(host::PhoneKey key) const override;
    MotionReading GetMotion() const override;

    void RequestControlSchemeRefresh() override {}
    /// Shakes the current camera; the impulse's length is the strength of the knock.
    void OnPlayerContact(const vector3df& impulse, ContactKind kind, float angleDegrees) override;

private:
    mutable GameRaceSounds m_sounds;
    mutable std::vector<RaceCarBase*> m_racers;  ///< refreshed by each GetRacers()
    OpponentTuning m_tuning;
};
