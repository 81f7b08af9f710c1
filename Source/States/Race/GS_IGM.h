#pragma once

#include "States/BaseState.h"

/// The pause menu over a race. It freezes the scene and the sounds, and on leaving either resumes them (back to the
/// race) or stops them (quit or restart). Touches on its first screen orbit and zoom the paused view.
class GS_IGM : public BaseState
{
public:
    const char* GetName() const override { return "GS_IGM"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override;
    void Render() override;
    void OnTouch(int type, int x, int y, int pointer) override { BaseState::OnTouch(type, x, y, pointer); }

private:
    void UpdateCameraTouch();
    void ReloadDrivingSettings();

    bool m_savedRewindDisabled = false;  ///< the rewind manager's flag when the menu opened
};
