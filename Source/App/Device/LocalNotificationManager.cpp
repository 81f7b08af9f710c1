/*
 * Turns cooldown timers into notifications on the device. The Add methods stamp a timer with the
 * server's time through StartTimer and keep it in one of three maps, which Save and Load carry to
 * and from JSON. On a pause ScheduleAll reads the time once and goes through the kinds that are
 * switched on; TakeRunning drops what has expired and hands on the seconds left for Schedule.
 * Update has no part in this: it acts on global flags for a promotion link and a challenge alert.
 */
#include "App/Device/LocalNotificationManager.h"

#include "App/Game.h"
#include "App/Text/StringManager.h"
#include "App/Text/TextUtils.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/Templates.h"
#include "Online/COnlineManager.h"
#include "Online/GameIdentification.h"
#include "Platform/NewDelegate.h"
#include "Platform/Platform.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Storage/JsonFields.h"
#include "States/BaseState.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace json = cvwebtools::json;

template <>
struct JsonFields<LocalNotificationTimersInfo>
{
    // WriteTimer and ReadTimers both depend on these names, so a renamed field no longer finds its
    // value in an existing save.
    static void Visit(auto& timer, auto field)
    {
        field("started", timer.started);
        field("cooldown", timer.cooldown);
        field("diff", timer.diff);
    }
};

namespace
{

constexpr const char* kUpgradeTimersKey = "upgrade_complete_times";
constexpr const char* kCrewTimersKey = "crew_friends_times";
constexpr const char* kEventTimersKey = "tle_events";

constexpr const char* kTypeKey = "type";
constexpr const char* kReminderType = "user_activity";
constexpr const char* kUpgradeType = "upgrade_complete";
constexpr const char* kCrewType = "crew_friend";
constexpr const char* kEventType = "tle_event";

/// Texts of string pack 3, by entry.
constexpr int kNotificationPack = 3;
constexpr int kActionText = 0;
constexpr int kReminderText = 109;
constexpr int kUpgradeText = 107;  ///< with the upgrade and the car
constexpr int kCrewText = 108;     ///< with the friend's name
constexpr int kEventText = 113;
constexpr int kStageWordText = 88;  ///< between the part and its stage
/// The name of each upgraded part, by `UpgradeType`.
constexpr int kPartTexts[] = {70, 67, 69, 68};

constexpr const char* kMainMenuState = "GS_MenuMain";

std::string Text(int entry)
{
    const char* text = StringManager::GetInstance().GetText(MakeTextId(kNotificationPack, entry));
    return text ? text : "";
}

std::string GlobalText(int index)
{
    const char* text = StringManager::GetInstance().FindText(index);
    return text ? text : "";
}

/// Within its cooldown at `now`; a start in the future counts as over.
bool IsRunning(const LocalNotificationTimersInfo& timer, uint32_t now)
{
    // The unsigned difference does both checks at once. With a start of 1000 and a cooldown of 60,
    // 1059 gives 59 and still runs, 1060 gives 60 and is over; 990 wraps round to 4294967286, far
    // above the cooldown.
    return now - static_cast<uint32_t>(timer.started) < static_cast<uint32_t>(timer.cooldown);
}

int32_t RemainingSeconds(const LocalNotificationTimersInfo& timer, uint32_t now)
{
    // Meant for a timer that IsRunning accepts, as in TakeRunning: 60 - (1059 - 1000) leaves 1 s.
    // For an expired one the result would be 0 or below.
    return static_cast<int32_t>(static_cast<uint32_t>(timer.cooldown) - (now - static_cast<uint32_t>(timer.started)));
}

void Schedule(const std::string& body, const char* type, int32_t delaySeconds)
{
    Platform::ScheduleLocalNotification(body.c_str(), Text(kActionText).c_str(), kTypeKey, type, delaySeconds);
}

/// "Engine stage 3" for the upgrade's part and stage.
std::string DescribeUpgrade(const CComponentUpgradeComponent& upgrade)
{
    // As size_t a negative type becomes a huge number, so one comparison covers both ends; a type
    // outside the table gives an empty name.
    const auto part = static_cast<size_t>(upgrade.m_upgradeType);
    const std::string name = part < std::size(kPartTexts) ? Text(kPartTexts[part]) : std::string();
    return name + ' ' + Text(kStageWordText) + ' ' + static_cast<char>('0' + upgrade.m_stage);
}

std::string CarName(int32_t carId)
{
    const CComponentCarInfo& car = CarManager::GetInstance().GetCar(carId);
    return GlobalText(car.m_brandTextId) + ' ' + GlobalText(car.m_modelTextId);
}

/// Drops the timers that no longer run and answers the others' remaining times, in key order.
template <typename Timers>
std::vector<std::pair<typename Timers::key_type, int32_t>> TakeRunning(Timers& timers, uint32_t now)
{
    std::vector<std::pair<typename Timers::key_type, int32_t>> running;
    for (auto timer = timers.begin(); timer != timers.end();)
    {
        if (!IsRunning(timer->second, now))
        {
            // erase answers the next timer, so only the branch that keeps one advances the
            // iterator.
            timer = timers.erase(timer);
            continue;
        }
        running.emplace_back(timer->first, RemainingSeconds(timer->second, now));
        ++timer;
    }
    return running;
}

LocalNotificationTimersInfo StartTimer(int32_t seconds)
{
    const COnlineManager& online = COnlineManager::GetInstance();
    return {static_cast<int32_t>(online.getServerTime()), seconds, online.getServerTimeOffset()};
}

void WriteTimer(Json::Value& section, const char* kind, const std::string& name,
                const LocalNotificationTimersInfo& timer)
{
    json::MakeMember(json::MakeMember(section, kind), name) = WriteJson(timer);
}

template <typename Timers, typename ParseKey>
void ReadTimers(Timers& timers, const Json::Value& saved, ParseKey parseKey)
{
    // operator[] makes the entry when the key is new and otherwise hands over the timer there, so
    // a loaded timer overwrites one with its key.
    for (const std::string& name : json::MemberNames(saved))
        ReadJson(timers[parseKey(name)], json::Member(saved, name));
}

int32_t ParseNumber(const std::string& text)
{
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

/// "upgrade:car"
std::pair<int32_t, int32_t> ParseUpgradeKey(const std::string& name)
{
    // "15:204" gives {15, 204}: the first parse stops at the colon, the second starts after it.
    // Without a colon npos + 1 is 0, so both halves read the whole text and "15" gives {15, 15}.
    return {ParseNumber(name), ParseNumber(name.substr(name.find(':') + 1))};
}

}  // namespace

void LocalNotificationManager::AddUpgradeTimer(int32_t upgradeId, int32_t carId, int32_t seconds)
{
    m_upgradeTimers[{upgradeId, carId}] = StartTimer(seconds);
}

void LocalNotificationManager::RemoveUpgradeTimer(int32_t upgradeId, int32_t carId)
{
    // Does nothing when there is no such timer. A notification already scheduled stays until the
    // next resume or Reset.
    m_upgradeTimers.erase({upgradeId, carId});
}

void LocalNotificationManager::AddNamedTimer(const std::string& name, int32_t seconds)
{
    m_crewTimers[name] = StartTimer(seconds);
}

void LocalNotificationManager::AddEventTimer(int32_t key, int32_t seconds)
{
    m_eventTimers[key] = StartTimer(seconds);
}

void LocalNotificationManager::ClearEventTimers()
{
    m_eventTimers.clear();
}

void LocalNotificationManager::Save(Json::Value& section) const
{
    for (const auto& [key, timer] : m_upgradeTimers)
        WriteTimer(section, kUpgradeTimersKey, std::to_string(key.first) + ':' + std::to_string(key.second), timer);
    for (const auto& [name, timer] : m_crewTimers)
        WriteTimer(section, kCrewTimersKey, name, timer);
    for (const auto& [key, timer] : m_eventTimers)
        WriteTimer(section, kEventTimersKey, std::to_string(key), timer);
}

void LocalNotificationManager::Load(const Json::Value& section)
{
    ReadTimers(m_upgradeTimers, json::Member(section, kUpgradeTimersKey), ParseUpgradeKey);
    ReadTimers(m_crewTimers, json::Member(section, kCrewTimersKey), std::identity());
    ReadTimers(m_eventTimers, json::Member(section, kEventTimersKey), ParseNumber);
}

void LocalNotificationManager::Reset(bool upgrades, bool crew, bool events)
{
    // The switches are read in ScheduleAll, so they count from the next pause; the timers
    // themselves stay.
    m_upgradesEnabled = upgrades;
    m_crewEnabled = crew;
    m_eventsEnabled = events;
    Platform::CancelAllLocalNotifications();
}

void LocalNotificationManager::OnPause()
{
    // Cancels nothing first, so each pause counts on a resume since the last one.
    ScheduleAll();
}

void LocalNotificationManager::OnResume()
{
    Platform::CancelAllLocalNotifications();
}

void LocalNotificationManager::ScheduleAll()
{
    const uint32_t now = COnlineManager::GetInstance().getServerTime();
    for (const int32_t delay : kReminderDelays)
        ScheduleReminder(delay);
    // A kind that is switched off is not walked at all, so its expired timers stay in the map and
    // in the save.
    if (m_upgradesEnabled)
        ScheduleUpgrades(now);
    if (m_crewEnabled)
        ScheduleCrewFriends(now);
    if (m_eventsEnabled)
        ScheduleEvents(now);
}

void LocalNotificationManager::ScheduleReminder(int32_t delaySeconds)
{
    Schedule(FillFormat(Text(kReminderText), {}), kReminderType, delaySeconds);
}

void LocalNotificationManager::ScheduleUpgrades(uint32_t now)
{
    for (const auto& [key, remaining] : TakeRunning(m_upgradeTimers, now))
    {
        const auto& [upgradeId, carId] = key;
        const CComponentUpgradeComponent& upgrade = GameDataManager::GetInstance().GetUpgradeById(upgradeId);
        Schedule(FillFormat(Text(kUpgradeText), {DescribeUpgrade(upgrade), CarName(carId)}), kUpgradeType, remaining);
    }
}

void LocalNotificationManager::ScheduleCrewFriends(uint32_t now)
{
    auto running = TakeRunning(m_crewTimers, now);
    // The map's order is by name, so the list has to be sorted before it is cut. With 50, 10, 40,
    // 20, 60 and 30 s left, 10 to 50 are scheduled; the friend at 60 keeps the timer for the next
    // pause.
    std::sort(running.begin(), running.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    if (running.size() > kMaxCrewNotifications)
        running.resize(kMaxCrewNotifications);
    for (const auto& [name, remaining] : running)
        Schedule(FillFormat(Text(kCrewText), {name}), kCrewType, remaining);
}

void LocalNotificationManager::ScheduleEvents(uint32_t now)
{
    for (const auto& [key, remaining] : TakeRunning(m_eventTimers, now))
        Schedule(FillFormat(Text(kEventText), {}), kEventType, remaining);
}

void LocalNotificationManager::Update()
{
    // Opens in whatever state the game is, even before there is one. The flag is cleared first, so
    // one request opens one link.
    if (g_pendingPromotionLink)
    {
        g_pendingPromotionLink = false;
        Platform::OpenPromotionLink(static_cast<int>(GetCurrentProfile().GetLanguage()), GetProductCode(),
                                    g_pendingPromotionCode.c_str(), GetGameVersion(), "", "",
                                    g_pendingPromotionCategory.c_str(), false);
    }

    const BaseState* state = g_game ? g_game->GetCurrentState() : nullptr;
    if (!state)
        return;
    const bool inMainMenu = std::strcmp(state->GetName(), kMainMenuState) == 0;
    // A handled push silences the alert: it is held back until the main menu, where both flags are
    // cleared without showing it.
    if (g_challengePushHandled)
    {
        if (inMainMenu)
            g_challengePushHandled = g_pendingChallengeAlert = false;
        return;
    }
    if (g_pendingChallengeAlert && inMainMenu)
    {
        Platform::ShowChallengeAlert();
        g_pendingChallengeAlert = false;
    }
}
