// What the race paid, the texts of an achievement, and the statistics that movies add to.

#include "Data/Templates.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuCallbacks.h"
#include "Online/CChallenge.h"
#include "Online/CChallengeManager.h"
#include "Online/COnlineManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "swfplayer/core/object/ASObject.h"

#include <algorithm>
#include <cstdint>

namespace
{

using namespace menu_callbacks;

void GetRaceRewardString(const FunctionCall& fn)
{
    *fn.result = AchievementsManager::GetInstance().GetProgressText(IntArg(fn, 0), BoolArg(fn, 1)).c_str();
}

void GetRaceRewardInfo(const FunctionCall& fn)
{
    *fn.result = AchievementsManager::GetInstance().GetRewardInfoText(IntArg(fn, 0)).c_str();
}

void GetRaceRewardCoins(const FunctionCall& fn)
{
    *fn.result = AchievementsManager::GetInstance().GetRewardValue(IntArg(fn, 0));
}

/// A bonus earned several times pays its XP once for each time.
void GetRaceRewardXP(const FunctionCall& fn)
{
    *fn.result = AchievementsManager::GetInstance().GetRewardXP(IntArg(fn, 0));
}

/// An unknown id describes a blank achievement.
void GetAchievementParams(const FunctionCall& fn)
{
    const CTemplateAchievement& achievement = AchievementsManager::GetInstance().FindAchievementTemplate(IntArg(fn, 0));
    swfplayer::ASObject* answer = Answer(fn);
    // The two texts are looked up by their ids, while the icon's label is passed on as the
    // template stores it.
    answer->setMember("title", FindTextOrEmpty(achievement.m_titleTextId).c_str());
    answer->setMember("text", FindTextOrEmpty(achievement.m_textTextId).c_str());
    answer->setMember("cashReward", achievement.m_cashReward);
    answer->setMember("iconLabel", achievement.m_iconLabel.c_str());
}

// A marker for AddToStatistic and not an achievement's id: a statistic given this value is added
// to and saved, with no check after it.
constexpr uint32_t kNoAchievement = UINT32_MAX;

/// A negative amount lowers a count, but never below 0.
void Add(uint32_t& count, int amount)
{
    // Summed in 64 bits, where the sum cannot wrap, then held to the count's range: 3 with -5
    // gives -2 and is stored as 0, and the maximum plus 1 stays at the maximum.
    count = static_cast<uint32_t>(std::clamp<int64_t>(int64_t{count} + amount, 0, UINT32_MAX));
}

// Picked over the version for counts by the type of the statistic's field, so AddToStatistic needs
// no case of its own for a float.
void Add(float& metres, int amount)
{
    metres += static_cast<float>(amount);
}

/// Adds to a statistic, saves, and re-checks the achievements that follow it, if any.
template <auto Statistic, uint32_t Achievement>
void AddToStatistic(const FunctionCall& fn)
{
    // The field is a template argument, so each use in the table below is a function of its own
    // with the plain callback signature. The achievement check comes last, so that it follows the
    // new value.
    Add(GetCurrentProfile().stats.*Statistic, IntArg(fn, 0));
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    if constexpr (Achievement != kNoAchievement)
        AchievementsManager::GetInstance().CheckAchievement(Achievement);
}

// The rating is kept by the online manager and not among the profile's statistics, so this does
// not go through AddToStatistic. The new rating is set before the achievement that follows it is
// checked.
void AwardMPRating(const FunctionCall& fn)
{
    const auto rating = static_cast<uint32_t>(static_cast<int64_t>(GetLocalPlayerRating()) + IntArg(fn, 0));
    COnlineManager::GetInstance().setMyRating(rating);
    AchievementsManager::GetInstance().CheckAchievement(AchievementRating3);
}

void GetAsyncChallengeInfo(const FunctionCall& fn)
{
    const CChallengeManager& challenges = CChallengeManager::GetInstance();
    const bool challenge = challenges.isChallengeRaceActive();
    // The challenge is looked up only while its race is active, so isPro is false in any other
    // race, even if a pro challenge is the current one.
    const boost::shared_ptr<CChallenge> current =
        challenge ? challenges.getCurrentChallenge() : boost::shared_ptr<CChallenge>();
    swfplayer::ASObject* answer = Answer(fn);
    answer->setMember("isChallenge", challenge);
    answer->setMember("isPro", current && current->isPro);
}

// This is where a statistic is tied to the achievement that follows it; another count can be added
// with an entry alone, using kNoAchievement if nothing follows it.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGAddDistanceTraveled", AddToStatistic<&PlayerProfile::StatsData::Distance, AchievementDistance3>},
    {"CBGAddFinishedLaps", AddToStatistic<&PlayerProfile::StatsData::Laps, AchievementLaps3>},
    {"CBGAwardMPRating", AwardMPRating},
    {"CBGWinChallenges", AddToStatistic<&PlayerProfile::StatsData::WonChall, AchievementChallengesWon>},
    {"CBGWinRevenges", AddToStatistic<&PlayerProfile::StatsData::WonRev, kNoAchievement>},
    {"CBGGetRaceRewardString", GetRaceRewardString},
    {"CBGGetRaceRewardInfo", GetRaceRewardInfo},
    {"CBGGetRaceRewardCoins", GetRaceRewardCoins},
    {"CBGGetRaceRewardXP", GetRaceRewardXP},
    {"CBGGetAchievmentParams", GetAchievementParams},
    {"CBGetAsyncChallengeInfo", GetAsyncChallengeInfo},
};

}  // namespace

void RegisterMenuRewardCallbacks()
{
    Register(kCallbacks);
}
