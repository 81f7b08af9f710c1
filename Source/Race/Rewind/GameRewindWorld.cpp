/*
 * Answers the rewind from the running game. The scene is not kept between calls, so a change of
 * scene needs no notice; without one there are no cars and no camera. `DefaultRewindWorld()` hands
 * out the single instance that `RewindManager` uses while no other world is installed.
 */
#include "Race/Rewind/RewindManager.h"

#include "App/Game.h"
#include "Network/Comms.h"
#include "Scenes/BaseScene.h"
#include "Sound/SoundManager.h"

#include <algorithm>

namespace
{

/// The current scene of the game, its cars and its camera.
class GameRewindWorld final : public RewindWorld
{
public:
    bool HasScene() const override { return g_game && g_game->GetCurrentScene() && BaseScene::s_currentKind != 0; }

    std::span<RaceCar* const> GetRacers() override
    {
        m_racers.clear();
        BaseScene* scene = g_game ? g_game->GetCurrentScene() : nullptr;
        if (!scene)
            return {};
        const int count = std::min(scene->GetRacerCount(), kRewindMaxCars);
        // A null racer is left out and later cars move up, so a car's place here can differ from
        // its racer index.
        for (int k = 0; k < count; ++k)
            if (RaceCar* car = scene->GetRacer(k))
                m_racers.push_back(car);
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

private:
    std::vector<RaceCar*> m_racers;  ///< refilled by each GetRacers(); keeps its room
};

}  // namespace

RewindWorld& DefaultRewindWorld()
{
    static GameRewindWorld world;
    return world;
}
