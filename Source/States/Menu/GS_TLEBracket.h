#pragma once

#include "States/BaseState.h"

/// The state of a time-limited event's bracket screen, the list of its groups. The main menu's callbacks build the
/// screen; the state only runs the common work over the menu scene.
class GS_TLEBracket : public BaseState
{
public:
    const char* GetName() const override { return "GS_TLEBracket"; }
    void OnPush() override { Reset(); }
    void Update(int dtMs) override { UpdateCommon(dtMs); }
};
