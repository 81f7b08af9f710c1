#pragma once

#include "States/BaseState.h"
#include "States/eMenus.h"

#include <cstdint>

class BaseScene;

/// A state that builds its scene a step a frame behind the loading screen, then moves on to the state that shows it.
class SceneLoadState : public BaseState
{
public:
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    void LoadScene() override;

    /// Until the scene's set-up reports its end. The game draws no 3D scene and sets no frame-rate cap meanwhile.
    bool IsLoading() const override { return m_loading; }
    /// The step counter that the scene advances; the loading screen shows its progress from it.
    int GetLoadStep() const { return m_loadStep; }

protected:
    /// Starts the steps from the first and the loading screen's progress from nothing.
    void BeginLoading();
    /// Where the state goes once the scene stands.
    virtual eMenus GetShowingState() const = 0;

private:
    BaseScene* m_scene = nullptr;  ///< not owned
    bool m_loading = false;
    int32_t m_loadStep = 0;
};
