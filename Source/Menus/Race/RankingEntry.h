#pragma once

#include <string>

class RaceCarBase;

/// One row of the ranking, for the length of one call.
struct RankingEntry
{
    int raceCarIndex = -1;  ///< In the scene's racer list; -1 for a generated bot.
    int carId = -1;
    bool isPlayer = false;
    int place = 0;
    std::string name;
    std::string credential;  ///< The online credential of a challenge opponent; else empty.
    int brandText = -1;      ///< Global text indexes.
    int modelText = -1;
    int carTier = 0;
    int finishTimeMs = 0;
    int bestLapMs = 0;
    std::string avatar;
    int points = 0;
    const RaceCarBase* racer = nullptr;  ///< Null for a bot.
};
