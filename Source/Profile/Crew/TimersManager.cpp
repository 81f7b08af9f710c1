/*
 * Records when each wait began and how long it lasts, and works out the remaining time on demand,
 * so nothing counts down between frames. Job waits are written by StartJobTimer, read by
 * GetJobTimeLeft and IsJobDone, and removed by CompleteJob. Hired friends have a separate section
 * that UpdateCrewTimers clears as their cooldowns run out. Messages about finished upgrades pass
 * through a queue in memory, which Update empties only in the menus.
 */
#include "Profile/Crew/TimersManager.h"

#include "App/Device/LocalNotificationManager.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/GameDataManager.h"
#include "Online/COnlineManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "Profile/Saturate.h"
#include "cvwebtools/Json.h"

#include <utility>

namespace json = cvwebtools::json;

namespace
{

constexpr const char* kJobsKey = "mechanic_jobs";
constexpr const char* kStartTimeKey = "start_time";
constexpr const char* kLengthKey = "length_time";
constexpr const char* kCrewKey = "crew_timers";
constexpr const char* kTimeHiredKey = "time_hired";

constexpr int32_t kOkText = MakeTextId(3, 0);
constexpr int32_t kUpgradeCompleteText = MakeTextId(3, 296);  ///< Takes the upgrade and the car
constexpr const char* kPopUpClosedCallback = "OnUpgradePopUpClosed";
constexpr int32_t kUpgradePopUpKind = 2;

int64_t Now()
{
    return COnlineManager::GetInstance().getServerTime();
}

// Car 12, type 3 and level 2 give "12_3_2". The separators keep car 1 with type 23 apart from car
// 12 with type 3. The name is a key in the saved timers, so a different format would no longer
// find the waits of existing profiles.
std::string MakeJobName(const MechanicJobId& job)
{
    return std::to_string(job.car) + '_' + std::to_string(job.type) + '_' + std::to_string(job.level);
}

const Json::Value& GetTimers(const char* kind)
{
    return json::Member(GetCurrentProfile().timers, kind);
}

Json::Value& MakeTimers(const char* kind)
{
    return json::MakeMember(GetCurrentProfile().timers, kind);
}

const Json::Value& GetTimeHired(const std::string& credential)
{
    return json::Member(json::Member(GetTimers(kCrewKey), credential), kTimeHiredKey);
}

}  // namespace

void TimersManager::Update()
{
    const COnlineManager& online = COnlineManager::GetInstance();
    // Goes on once the time is known, or when the login has failed and no answer need be awaited.
    if (!online.isServerTimeDone() && online.getLoginState() != COnlineManager::LoginState::Failed)
        return;

    UpdateCrewTimers();
    if (!ProfileGameHooks::Get().IsInMenus())
        return;
    // The queue is emptied before the first pop-up is created, so a message added meanwhile waits
    // for the next update and does not disturb this loop.
    for (const std::string& message : std::exchange(m_queuedMessages, {}))
        ShowUpgradeCompletePopUp(message);
}

void TimersManager::StartJobTimer(const MechanicJobId& job, int32_t seconds)
{
    // Starting the same car, type and level again overwrites both values and so restarts the wait.
    Json::Value& timer = json::MakeMember(MakeTimers(kJobsKey), MakeJobName(job));
    json::MakeMember(timer, kStartTimeKey) = Json::Int64{Now()};
    json::MakeMember(timer, kLengthKey) = seconds;

    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
    {
        const CTemplateUpgrade& upgrade =
            GameDataManager::GetInstance().GetUpgrade(static_cast<UpgradeType>(job.type), job.level);
        notifications->AddUpgradeTimer(upgrade.m_id, job.car, seconds);
    }
}

int32_t TimersManager::GetJobTimeLeft(const MechanicJobId& job)
{
    const Json::Value& timer = json::Member(GetTimers(kJobsKey), MakeJobName(job));
    const int64_t elapsed = Now() - json::AsUInt(json::Member(timer, kStartTimeKey));
    // With a start of 1000 and a length of 600, a clock at 1450 gives 150 and one at 1700 gives
    // -100, which becomes 0. The subtraction is done in 64 bits and clamped before it is narrowed.
    return std::max(ClampToInt(json::AsInt(json::Member(timer, kLengthKey)) - elapsed), 0);
}

bool TimersManager::IsJobDone(const MechanicJobId& job)
{
    // A job without a timer has no time left either, so it counts as done as soon as the server
    // has answered.
    return COnlineManager::GetInstance().isServerTimeAnswered() && GetJobTimeLeft(job) == 0;
}

void TimersManager::CompleteJob(const MechanicJobId& job, bool instant)
{
    // The timer's presence guards the message: completing the same job a second time finds no
    // entry and queues nothing.
    if (const std::string name = MakeJobName(job); !json::Member(GetTimers(kJobsKey), name).isNull())
    {
        if (!instant)
        {
            m_queuedMessages.push_back(
                FillFormat(GetTextOrEmpty(kUpgradeCompleteText),
                           {GetUpgradeDisplayName(job.type, job.level), GetCarDisplayName(job.car)}));
            ProfileMenuHooks::Get().ClosePopUp("MechanicBusyPopUp");
        }
        MakeTimers(kJobsKey).removeMember(name);
    }
    // Reached even when no timer was found, and for instant completions too.
    ProfileMenuHooks::Get().SetTutorialStepDone(TutorialStep::FirstUpgradeDone);
}

void TimersManager::ShowUpgradeCompletePopUp(const std::string& message)
{
    // The counter gives each pop-up its own name, "upgrade_complete0", then "upgrade_complete1",
    // so that closing one by name leaves the others open. Both ways of answering lead to the same
    // callback.
    ProfileMenuHooks::Get().CreatePopUp({.name = "upgrade_complete" + std::to_string(m_popUpCounter++),
                                         .okText = GetTextOrEmpty(kOkText),
                                         .okHandler = kPopUpClosedCallback,
                                         .body = message,
                                         .kind = kUpgradePopUpKind,
                                         .negativeAction = kPopUpClosedCallback});
}

void TimersManager::OnUpgradePopUpClosed(const std::string& popUpName)
{
    ProfileMenuHooks::Get().ClosePopUp(popUpName);
}

bool TimersManager::IsCrewFriendFree(const std::string& credential)
{
    return GetTimeHired(credential).isNull();
}

void TimersManager::StartCrewFriendTimer(const std::string& credential, const std::string& displayName)
{
    json::MakeMember(json::MakeMember(MakeTimers(kCrewKey), credential), kTimeHiredKey) = static_cast<uint32_t>(Now());
    if (LocalNotificationManager* notifications = LocalNotificationManager::FindInstance())
        notifications->AddNamedTimer(displayName, kCrewFriendCooldownSeconds);
}

int32_t TimersManager::GetCrewFriendCooldown(const std::string& credential)
{
    if (IsCrewFriendFree(credential))
        return -1;
    // Falls below zero once the day is over: for a friend hired at 1000 it is 0 at 87400 and -1 at
    // 87401. UpdateCrewTimers relies on the negative value.
    return ClampToInt(int64_t{json::AsUInt(GetTimeHired(credential))} + kCrewFriendCooldownSeconds - Now());
}

void TimersManager::UpdateCrewTimers()
{
    for (const std::string& credential : json::MemberNames(GetTimers(kCrewKey)))
    {
        // The first test must stay, because GetCrewFriendCooldown also returns -1 for an entry
        // without a hiring time, which would then be announced as released. A cooldown of exactly
        // 0 still holds the friend.
        if (IsCrewFriendFree(credential) || GetCrewFriendCooldown(credential) >= 0)
            continue;
        // The entry is removed only afterwards, so IsCrewFriendFree still answers false for this
        // friend while the listener runs.
        if (m_listener)
            m_listener(kCrewFriendReleased, 1);
        MakeTimers(kCrewKey).removeMember(credential);
    }
}
