#pragma once

#include "Race/CarSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CarFilter;
struct TrackCheckpointsData;

namespace ombrel::io
{
class IFileSystem;
}

/// The number of bot names in the string packs, and so the most identities that one call can pick.
constexpr int kBotIdentityCount = 60;

/// The cars from which a race's opponent slots are filled. Every builder empties its list first and ends with
/// ApplyUniqueCarLimit(), except PickCarsForPower(). Draws use the game's shared generator.
///
/// What these need of the race set-up: the player's car (slot 0), whose model is shared with opponents when races
/// draw cars at a low level of detail.
struct OpponentCarContext
{
    CarSettings playerCar;    ///< Slot 0 of the race set-up.
    bool highCarLod = false;  ///< Races draw cars at the high level of detail; see RacesUseHighCarLod().
    int fallbackCarId = -1;   ///< The profile's current car, for an event without bracket and an open bracket.

    /// From the current set-up, device options and profile.
    static OpponentCarContext FromGame();
    /// Where bot portraits are looked for.
    static const ombrel::io::IFileSystem* GameFileSystem();
};

/// Whether races draw cars at the high level of detail ("gameplay_car_lod" 4).
bool RacesUseHighCarLod();

/// Keeps at most "max_unique_cars" different entries, preferring the player's own car when its model is shared.
void ApplyUniqueCarLimit(std::vector<CarSettings>& list,
                         const OpponentCarContext& context = OpponentCarContext::FromGame());

/// Every car that passes the filter, whatever its power, without upgrades.
void BuildOpponentCarSettings(CarFilter filter, std::vector<CarSettings>& list,
                              const OpponentCarContext& context = OpponentCarContext::FromGame());

/// Cars whose rating, with some even set of upgrades, lies within 5 of `powerRating`.
void CollectCarsForPower(int powerRating, std::vector<CarSettings>& list,
                         const OpponentCarContext& context = OpponentCarContext::FromGame());
/// `count` random picks of CollectCarsForPower(); the list stays as it was when there is no candidate.
void PickCarsForPower(int powerRating, int count, std::vector<CarSettings>& list,
                      const OpponentCarContext& context = OpponentCarContext::FromGame());

/// The cars of a challenge race: those of the opponents' recorded runs (their headers), then cars of the tiers
/// around `tier` up to the unique-car limit.
void BuildChallengeRaceCarSettings(int tier, const std::vector<std::shared_ptr<TrackCheckpointsData>>& opponentRuns,
                                   std::vector<CarSettings>& list,
                                   const OpponentCarContext& context = OpponentCarContext::FromGame());

/// The cars of a career event, upgraded by its difficulty.
void BuildEventCarSettings(int eventId, std::vector<CarSettings>& list,
                           const OpponentCarContext& context = OpponentCarContext::FromGame());

/// `count` different bot names (string pack 6) and their portraits ("bot_N.NOMIPMAP.tga", or "" where the file is
/// missing). Either list may be null. At most kBotIdentityCount are picked. Portraits are looked for in `files`, by
/// default the game's file system.
void PickBotIdentities(int count, std::vector<std::string>* names, std::vector<std::string>* portraits,
                       const ombrel::io::IFileSystem* files = nullptr);
