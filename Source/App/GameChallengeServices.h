#pragma once

#include "Online/ChallengeServices.h"

/// The challenge manager's view of the game: the race set-up, the device and the web-service transport.
class GameChallengeServices final : public ChallengeServices
{
public:
    void StartChallengeRace(const ChallengeRaceSetup& setup) override;
    int32_t GetDeviceType() const override;
    std::unique_ptr<RewardTransport> MakeTransport() override;
    void RefreshMainMenu() override;
};
