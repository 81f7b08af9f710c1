#pragma once

#include "States/BaseState.h"

/// The first game state: runs the second start-up stage, then sends a fresh player to the tutorial race and everyone
/// else to the main menu.
class GS_Init : public BaseState
{
public:
    const char* GetName() const override { return "GS_Init"; }
    void OnPush() override;
    void Update(int dtMs) override;

private:
    /// Sets up the tutorial race from its template and asks for race loading.
    void StartFirstRace();
};
