/*
 * Runs a scene's set-up one call per Update, passing the step counter by pointer so that the scene
 * advances it, and then switches to the state that GetShowingState names.
 */
#include "States/Race/SceneLoadState.h"

#include "App/Game.h"
#include "Scenes/BaseScene.h"
#include "States/LoadingProgress.h"
#include "ombrel/video/IVideoDriver.h"

void SceneLoadState::BeginLoading()
{
    m_loading = true;
    m_loadStep = 0;
}

void SceneLoadState::OnExit(bool fullExit)
{
    LoadingProgress& progress = LoadingProgress::GetInstance();
    progress.End();
    progress.Update();
    if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
        driver->releaseResources();
    BaseState::OnExit(fullExit);
}

void SceneLoadState::Update(int /*dtMs*/)
{
    if (m_loading)
    {
        if (m_scene && m_scene->Setup(&m_loadStep))
            m_loading = false;
        // The call that completes the set-up returns here too, so the state change comes one
        // Update later.
        return;
    }
    g_game->ChangeState(GetShowingState(), 1);
}

void SceneLoadState::LoadScene()
{
    BaseState::LoadScene();
    m_scene = g_game->GetCurrentScene();
}
