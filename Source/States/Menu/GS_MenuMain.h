#pragma once

#include "States/BaseState.h"

/// The state of most main-menu screens, over the menu scene. Coming back from the garage's first screen to the main
/// menu's first screen, the camera glides back to the showroom car; the car carries its name plate only on that
/// screen.
class GS_MenuMain : public BaseState
{
public:
    const char* GetName() const override { return "GS_MenuMain"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    void OnEnter(int how) override;

    bool IsCameraMoving() const { return m_cameraMoving; }

private:
    bool m_cameraMoving = false;  ///< the glide that `OnPush` started runs
};
