#pragma once

#include "States/Race/GS_Replay.h"

/// The race results, over a replay of the race just driven.
class GS_Debrief : public GS_Replay
{
public:
    const char* GetName() const override { return "GS_Debrief"; }
    void OnPush() override;
    void OnExit(bool fullExit) override;

private:
    void PlayResultVoiceOver();
};
