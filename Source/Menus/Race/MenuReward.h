#pragma once

#include "Menus/BaseMenu.h"
#include "Menus/Race/RankingEntry.h"

#include <string>
#include <vector>

/// The screens after a race, in "RewardsMenu.swf": results and rewards, the ranking, the level-up, the upgrade
/// suggestion, the replay controls and the sharing of results. The race flow has credited the race and saved the
/// profile before they open; these callbacks only read, and change no balance.
class MenuReward : public BaseMenu<MenuReward>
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

    explicit MenuReward(const MenuMovieDesc& row);
    ~MenuReward() override;

    /// Only advances the movie.
    void update(int dtMs, bool passOn) override;
    void RegisterCallbacks() override;
    void OnLoaded() override;

    /// Fills an empty list with three bots for the current race event; a list built for this event is kept.
    static void BuildBotsQualificationData(std::vector<BotsQualificationData>& list);
    static void ClearBotsQualificationData();

    /// Filled once a lap-time trial, for the whole process.
    static inline std::vector<BotsQualificationData> s_botsQualificationData;

private:
    static inline int s_botsEventId = -1;  ///< The race event for which the bots were made.
};

std::unique_ptr<MenuMovie> CreateMenuReward();
