#pragma once

#include "States/BaseState.h"

class BaseScene;

/// Builds the track scene a step a frame behind the loading screen, then starts the race with its intro, or with the
/// restart countdown during a local multiplayer session.
class GS_Race_Load : public BaseState
{
public:
    const char* GetName() const override { return "GS_Race_Load"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    void LoadScene() override;

    /// Until the scene's set-up reports its end. The game draws no 3D scene and sets no frame-rate cap meanwhile.
    bool IsLoading() const { return m_loading; }
    /// The step counter that the scene advances; the loading screen shows its progress from it.
    int GetLoadStep() const { return m_loadStep; }

private:
    BaseScene* m_scene = nullptr;  ///< not owned
    bool m_loading = false;
    int32_t m_loadStep = 0;
};

/// The loading state of a replay: the same stepwise loading, then the replay screen.
class GS_Replay_Load : public BaseState
{
public:
    const char* GetName() const override { return "GS_Replay_Load"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    void LoadScene() override;

    bool IsLoading() const { return m_loading; }
    int GetLoadStep() const { return m_loadStep; }

private:
    BaseScene* m_scene = nullptr;  ///< not owned
    bool m_loading = false;
    int32_t m_loadStep = 0;
};
