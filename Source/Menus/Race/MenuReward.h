#pragma once

#include <string>
#include <vector>

class RaceCarBase;

/// The screens after a race, in "RewardsMenu.swf": results and rewards, the ranking, the level-up, the upgrade
/// suggestion, the replay controls and the sharing of results. The race flow has credited the race and saved the
/// profile before they open; these callbacks only read, and change no balance.
class MenuReward
{
public:
    /// A generated rival of a lap-time trial, whose time is one of the race's lap-time thresholds.
    struct BotsQualificationData
    {
        int carId = -1;
        std::string name;
        int timeMs = 0;
        std::string avatar;  ///< Texture name.
    };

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

    /// Fills an empty list with three bots for the current race event; a list built for this event is kept.
    static void BuildBotsQualificationData(std::vector<BotsQualificationData>& list);
    static void ClearBotsQualificationData();

    /// Filled once a lap-time trial, for the whole process.
    static inline std::vector<BotsQualificationData> s_botsQualificationData;

private:
    static inline int s_botsEventId = -1;  ///< The race event for which the bots were made.
};
