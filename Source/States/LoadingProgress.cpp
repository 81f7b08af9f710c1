/*
 * Lets a long load on the main thread keep drawing its screen without spending much time on it.
 * `Begin` turns the display on, loops call `Step`, which draws when the interval has passed, and
 * `End` frees driver resources and puts the movie away.
 */
#include "States/LoadingProgress.h"

#include "App/Game.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuSplash.h"
#include "dravo/thread/Thread.h"
#include "ombrel/Timer.h"
#include "ombrel/video/IVideoDriver.h"

LoadingProgress& LoadingProgress::GetInstance()
{
    static LoadingProgress instance;
    return instance;
}

bool LoadingProgress::DrawFrameIfDue()
{
    if (!dravo::Thread::IsMainThread())
        return false;
    const uint64_t now = ombrel::timer::getRealTime();
    if (now >= m_lastFrameTime && now - m_lastFrameTime < kFrameIntervalMs)
        return false;
    m_lastFrameTime = now;
    MenuSplash::DrawLoadingFrame(static_cast<int>(kFrameIntervalMs));
    return true;
}

void LoadingProgress::Begin()
{
    m_active = true;
    MenuSplash::OnContinue(false);
    if (g_game)
        g_game->GetMenuManager().SetActiveMovieMask(kMovieLoadingScreen);
    DrawFrameIfDue();
    m_beginTime = ombrel::timer::getRealTime();
    m_lastFrameTime = m_beginTime + kFrameIntervalMs;
}

bool LoadingProgress::Step()
{
    // The thread is tested here as well, because `DrawFrameIfDue` answers false on other threads
    // and the negation below would turn that into true.
    if (!m_active || !dravo::Thread::IsMainThread())
        return false;
    return !DrawFrameIfDue();
}

void LoadingProgress::Draw()
{
    if (m_active)
        MenuSplash::UpdateAndRender(static_cast<int>(kFrameIntervalMs));
}

void LoadingProgress::End()
{
    if (m_active)
    {
        m_active = false;
        if (g_game)
            if (ombrel::video::IVideoDriver* driver = g_game->GetVideoDriver())
                driver->releaseResources();
    }
    if (!g_game)
        return;
    // This state returns early, so the loading movie is not switched off and its background is not
    // released here.
    if (g_game->GetCurrentStateId() == ToInt(eMenus::MainMenuLoad))
    {
        MenuSplash::OnContinue(true);
        return;
    }
    g_game->GetMenuManager().SetMovieActive(kMovieLoadingScreen, false);
    MenuSplash::ReleaseBackground();
}
