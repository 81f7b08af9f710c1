#pragma once

#include "States/BaseState.h"

/// The state of an event's bracket screen: while it runs the menu scene shows the bracket's line-up of cars.
class GS_Bracket : public BaseState
{
public:
    const char* GetName() const override { return "GS_Bracket"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;
    void Update(int dtMs) override { UpdateCommon(dtMs); }
};
