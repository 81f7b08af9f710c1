#pragma once

#include "Race/CarSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

class RewardTransport;

/// The challenge race as the challenge manager sets it up.
struct ChallengeRaceSetup
{
    int32_t trackIndex = -1;  ///< in the track list
    int32_t opponentCount = 0;
    CarSettings playerCar;                  ///< slot 0
    std::vector<CarSettings> opponentCars;  ///< slots 1 on, in the opponents' order; car id -1 where a run names none
    std::vector<int32_t> placeCoins;        ///< per finishing place, first place first
    std::vector<int32_t> placeXP;           ///< the same
};

/// What the challenge manager needs of the game above it; the application fills it in, tests give their own.
class ChallengeServices
{
public:
    virtual ~ChallengeServices() = default;

    /// Sets up the next race as a challenge race (race type 1, two laps, no career event) and switches to the
    /// race-loading state.
    virtual void StartChallengeRace(const ChallengeRaceSetup& setup) = 0;
    /// The device class of the game's device table; 0 for a device that the table does not name.
    virtual int32_t GetDeviceType() const = 0;
    /// A new HTTPS transport for one request to the game's web service at a time.
    virtual std::unique_ptr<RewardTransport> MakeTransport() = 0;
    /// Has the main menu refresh its data on its next update: a challenge's rewards have come.
    virtual void RefreshMainMenu() = 0;
};
