/*
 * Connects the rewind code to the running game: it supplies the cars and camera of the current
 * scene, and reads and writes the track, race type and car settings. Scene and game are looked up
 * on each call, and without them the answers are empty, null, false or -1, or the base class's
 * settings. The only state kept is the list of cars behind GetRacers.
 */
#include "App/Game.h"
#include "Network/Comms.h"
#include "Race/CarSettings.h"
#include "Race/Rewind/RewindManager.h"
#include "Scenes/BaseScene.h"
#include "Sound/SoundManager.h"

#include <algorithm>

namespace
{

/// The current scene of the game, its cars and its camera, and the game's race set-up.
class GameRewindWorld final : public RewindWorld
{
public:
    // A current scene is not enough: its kind must be non-zero too.
    bool HasScene() const override { return g_game && g_game->GetCurrentScene() && BaseScene::s_currentKind != 0; }

    std::span<RaceCar* const> GetRacers() override
    {
        m_racers.clear();
        BaseScene* scene = g_game ? g_game->GetCurrentScene() : nullptr;
        if (!scene)
            return {};
        // The cap limits the indices looked at, not the cars found: a gap among them makes the
        // list shorter and is not filled from a later index.
        const int count = std::min(scene->GetRacerCount(), kRewindMaxCars);
        for (int k = 0; k < count; ++k)
            if (RaceCar* car = scene->GetRacer(k))
                m_racers.push_back(car);
        // The span points into the member, so the next call overwrites what an earlier span shows.
        return m_racers;
    }

    Camera* GetCamera() override
    {
        BaseScene* scene = g_game ? g_game->GetCurrentScene() : nullptr;
        return scene ? scene->GetCamera().get() : nullptr;
    }

    bool IsCountdownRunning() const override { return g_game && g_game->IsCountdownRunning(); }
    bool IsMultiplayerActive() const override { return Comms::GetInstance().IsActive(); }

    void SetPitchAll(float pitch) override
    {
        if (g_game)
            g_game->GetSoundManager().SetPitchAll(pitch);
    }

    bool HasRaceSetUp() const override { return g_game != nullptr; }
    int32_t GetTrackIndex() const override { return g_game ? g_game->m_trackIndex : -1; }
    int GetRaceType() const override { return g_game ? g_game->GetRaceType() : -1; }
    const RacerBase* GetRacer(int index) const override { return g_game ? g_game->GetRacer(index) : nullptr; }
    CarSettings GetCarSettings(int slot) const override
    {
        return g_game ? g_game->GetCarSettings(slot) : RewindWorld::GetCarSettings(slot);
    }
    void SetTrackAndRaceType(int32_t trackIndex, int raceType) override
    {
        // Track and race type are changed together or, without a game, not at all.
        if (!g_game)
            return;
        g_game->m_trackIndex = trackIndex;
        g_game->SetRaceType(raceType);
    }
    void SetCarSettings(int slot, const CarSettings& settings) override
    {
        if (g_game)
            g_game->SetCarSettings(slot, settings);
    }

private:
    std::vector<RaceCar*> m_racers;  ///< refilled by each GetRacers(); keeps its room
};

}  // namespace

RewindWorld& DefaultRewindWorld()
{
    static GameRewindWorld world;
    return world;
}
