#include "States/Race/GS_Replay.h"

#include "App/Game.h"

// Until replays are recorded, the state shows the scene as it stands and keeps the replay time it is given.

void GS_Replay::OnPush()
{
    m_pendingReplayMs = 0;
    m_replayPositionMs = 0;
    Reset();
}

void GS_Replay::OnExit(bool fullExit)
{
    BaseState::OnExit(fullExit);
}

void GS_Replay::Update(int dtMs)
{
    m_replayPositionMs += m_pendingReplayMs;
    m_pendingReplayMs = 0;
    UpdateCommon(dtMs);
}

void GS_Replay::Render()
{
    BaseState::Render();
}

void GS_Replay::OnTouch(int type, int x, int y, int pointer)
{
    BaseState::OnTouch(type, x, y, pointer);
}

void GS_Replay::LoadScene()
{
    BaseState::LoadScene();
    m_scene = g_game->GetCurrentScene();
}
