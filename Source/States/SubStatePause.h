#pragma once

#include "States/SubState.h"

/// The race-flow step of the pause screens. The pause menu's work belongs to its state; the step only lets Escape go
/// back, as the menu's own buttons do.
class SubStatePause : public SubState
{
public:
    /// Escape closes the newest pop-up, else the pause menu goes back a page or, on its first page, resumes.
    void OnKey(int eventType, int keyCode) override;
};
