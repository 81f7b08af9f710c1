/*
 * Connects the scenes to the running game through the SceneServices interface, so that scene code
 * need not know Game. A single object without data of its own serves the whole program and looks
 * at g_game anew in the calls that need it, because a game may not exist yet. Queries then give
 * null, -1, false or a default value, and commands do nothing. Scenes pass race times and car
 * settings in, and read the set-up and the flow of the race back.
 */
#include "App/Game.h"
#include "Scenes/SceneServices.h"
#include "ombrel/CDravoDevice.h"
#include "ombrel/video/texture/ITexture.h"

namespace
{

/// The scenes' questions, answered from the running game; without one, as the plain services do.
class GameSceneServices final : public SceneServices
{
public:
    ombrel::CDravoDevice* GetDevice() const override { return g_game ? g_game->GetDevice() : nullptr; }
    PostEffects* GetPostEffects() const override { return g_game ? g_game->GetPostEffects() : nullptr; }
    /// Chosen from the device profile before any scene loads, with or without a game.
    std::string GetTextureFolder() const override { return g_textureFormatFolder; }
    void SetFadeTexture(const boost::intrusive_ptr<ombrel::video::ITexture>& texture) override
    {
        if (g_game)
            g_game->SetFadeTexture(texture);
    }
    void StopTextureFade() override
    {
        if (g_game)
            g_game->EnableTextureFade(false);
    }

    BaseState* GetCurrentState() const override { return g_game ? g_game->GetCurrentState() : nullptr; }
    int GetCurrentStateId() const override { return g_game ? g_game->GetCurrentStateId() : -1; }
    int GetPreviousStateId() const override { return g_game ? g_game->GetPreviousStateId() : -1; }
    // A pointer is returned where the game gives a reference, so that null can mean that there is
    // no game. The configuration belongs to the game and must not be freed by the caller.
    const StateConfig* GetCurrentStateConfig() const override
    {
        return g_game ? &g_game->GetCurrentStateConfig() : nullptr;
    }

    BaseScene* GetCurrentScene() const override { return g_game ? g_game->GetCurrentScene() : nullptr; }
    RacerBase* GetRacer(int index) const override { return g_game ? g_game->GetRacer(index) : nullptr; }

    SceneRaceSetup GetRaceSetup() const override
    {
        // The opponents' count is the game's even before a game exists: tests of the scenes set it alone.
        SceneRaceSetup setup{.opponentCount = Game::GetOpponentCount()};
        if (!g_game)
            return setup;
        // Tells a real set-up from the default one returned above, in which only the opponent
        // count was filled in.
        setup.isSet = true;
        setup.eventId = g_game->m_raceEventId;
        setup.gridOverride = g_game->m_gridOverride;
        return setup;
    }
    void SetRaceTimes(const SceneRaceTimes& times) override
    {
        if (!g_game)
            return;
        Game& game = *g_game;
        // The HUD's count of active racers is adjusted only in a daily race.
        if (!game.m_dailyRace)
            game.m_hudRacerAdjust = 0;
        // Both start from the same value: m_raceTime is the figure in use, and m_initialRaceTime
        // is the copy that RestartRaceTime returns to.
        game.m_raceTime = game.m_initialRaceTime = times.raceTimeMs;
        game.m_targetTimes = times.targetTimesMs;
        game.m_gridOverride = times.gridOverride;
    }
    CarSettings GetCarSettings(int slot) const override
    {
        // The caller gets a copy, so a change reaches the game only when it is passed back through
        // SetCarSettings.
        return g_game ? g_game->GetCarSettings(slot) : CarSettings();
    }
    void SetCarSettings(int slot, const CarSettings& settings) override
    {
        if (g_game)
            g_game->SetCarSettings(slot, settings);
    }
    bool UsesHighCarLod() const override { return g_game && g_game->UseHighCarLod(false, true); }
    // Kept in the game, where GameTrackingServices::GetLoadStartTimeMs reads it for the reports.
    void SetLoadStartTime(uint64_t ms) override
    {
        if (g_game)
            g_game->m_loadStartTime = ms;
    }

    // The flags are a snapshot taken at the call; a scene has to ask again to see a change.
    SceneRaceFlow GetRaceFlow() const override
    {
        if (!g_game)
            return {};
        return {.introRunning = g_game->m_introRunning,
                .raceEnded = g_game->m_raceEnded,
                .freeCameraActive = g_game->m_freeCameraActive};
    }
    // The clock is separate from m_raceTime, so RestartRaceTime does not set it back.
    void AdvanceRaceClock(int ms) override
    {
        if (g_game)
            g_game->m_raceClock += ms;
    }
    void RestartRaceTime() override
    {
        if (g_game)
            g_game->m_raceTime = g_game->m_initialRaceTime;
    }
    SoundManager* GetSoundManager() const override { return g_game ? &g_game->GetSoundManager() : nullptr; }
};

}  // namespace

// The object is built at the first call, and the language makes sure that this happens once even
// if several threads arrive together. Later calls return the same object.
SceneServices& DefaultSceneServices()
{
    static GameSceneServices services;
    return services;
}
