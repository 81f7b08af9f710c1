#pragma once

#include "States/BaseState.h"

#include <cstdint>

class BaseScene;

/// Builds the menu scene a step a frame behind the loading screen. The scene's last step ends the loading screen,
/// whose menu then chooses the first menu screen; that request replaces this state and keeps the scene.
class GS_MenuMain_Load : public BaseState
{
public:
    /// The menu scene's set-up counts its steps up to this.
    static constexpr int kLoadStepCount = 12;

    const char* GetName() const override { return "GS_MenuMain_Load"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    void LoadScene() override;

    /// Until the scene's set-up reports its end; the game neither draws the scene nor limits the frame rate meanwhile.
    bool IsLoading() const override { return m_loading; }
    /// Percent for the loading screen: the steps done, and 100 once loading is over.
    float GetLoadingPercent() const;

private:
    /// Stops what a race left playing and starts the menu music, unless the game has just started.
    void StartMenuSound();
    /// The scene could not be built or stands still on a missing file: the loading screen ends all the same, so
    /// that the menus come up over an empty world rather than never.
    void EndWithoutScene();

    bool m_loading = false;
    int32_t m_loadStep = 0;
    BaseScene* m_scene = nullptr;  ///< not owned
};
