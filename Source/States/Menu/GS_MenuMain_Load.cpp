/*
 * Runs the menu scene's set-up with one call a frame and keeps the step count that the loading
 * percentage is read from. `OnPush` clears the scene pointer and the count, so `LoadScene` has to
 * come after it to supply the scene; `Update` then calls `Setup` until it returns true. Both ways
 * out, finished or failed, start the menu sound and clear the daily race fields.
 */
#include "States/Menu/GS_MenuMain_Load.h"

#include "App/Core/Log.h"
#include "App/Game.h"
#include "Menus/MenuSplash.h"
#include "Race/Rewind/RewindManager.h"
#include "Scenes/MenuScene.h"
#include "Sound/MusicManager.h"
#include "Sound/SoundManager.h"
#include "States/LoadingProgress.h"
#include "ombrel/video/IVideoDriver.h"

namespace
{

/// s, for what a race left playing.
constexpr float kLeftoverSoundFade = 0.1f;

}  // namespace

void GS_MenuMain_Load::OnPush()
{
    RewindManager::GetInstance().SetDisabled(false);
    m_loading = true;
    m_loadStep = 0;
    m_scene = nullptr;
    Reset();
    MenuSplash::HideLoadingTip();
    LoadingProgress::BeginGlobal();
}

void GS_MenuMain_Load::LoadScene()
{
    BaseState::LoadScene();
    m_scene = g_game->GetCurrentScene();
}

void GS_MenuMain_Load::Update(int dtMs)
{
    if (!m_loading)
    {
        UpdateCommon(dtMs);
        return;
    }
    if (!m_scene)
    {
        EndWithoutScene();
        return;
    }
    // `Setup` moves the count on through the pointer. False means that more frames are needed, or
    // that a menu scene has failed and would never finish.
    if (!m_scene->Setup(&m_loadStep))
    {
        if (const auto* menu = dynamic_cast<const MenuScene*>(m_scene); menu && menu->HasLoadFailed())
            EndWithoutScene();
        return;
    }
    StartMenuSound();
    g_game->m_dailyRace = false;
    g_game->m_dailyRaceType = -1;
    m_loading = false;
}

void GS_MenuMain_Load::EndWithoutScene()
{
    // A cast of a null pointer gives null, so this test also covers the call made without a scene.
    if (const auto* menu = dynamic_cast<const MenuScene*>(m_scene))
        LogError("main menu: the menu scene cannot be built (%s); the menus open without it",
                 menu->GetLoadError().c_str());
    else
        LogError("main menu: there is no menu scene; the menus open without it");
    StartMenuSound();
    g_game->m_dailyRace = false;
    g_game->m_dailyRaceType = -1;
    m_loading = false;
    LoadingProgress::GetInstance().End();
}

void GS_MenuMain_Load::StartMenuSound()
{
    if (s_previousStateName == "GS_Init")
        return;
    SoundManager::GetInstance().StopLoopedSounds(kLeftoverSoundFade);
    MusicManager::GetInstance().PlayMenuTrack(true, 0.0f);
}

void GS_MenuMain_Load::OnExit(bool fullExit)
{
    if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
        driver->releaseResources();
    BaseState::OnExit(fullExit);
}

float GS_MenuMain_Load::GetLoadingPercent() const
{
    if (!m_loading)
        return 100.0f;
    // With 12 steps, a count of 3 gives 3 * 100 / 12 = 25.
    return static_cast<float>(m_loadStep) * 100.0f / static_cast<float>(kLoadStepCount);
}
