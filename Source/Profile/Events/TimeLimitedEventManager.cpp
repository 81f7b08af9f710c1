/*
 * Joins the event templates from the game data with the server's schedule and answers what is
 * running, what came before and how the player scores. LoadEvents admits only scheduled events
 * that have a template, so the templates must be added first. It then sorts by start, and the
 * timers and the search for the previous event rely on that order. UpdateGroups records in the
 * player's profile which groups have opened. Icons arrive later through a static callback that
 * looks the manager up again.
 */
#include "Profile/Events/TimeLimitedEventManager.h"

#include "App/Core/SharedKeys.h"
#include "App/Device/LocalNotificationManager.h"
#include "Data/GameDataManager.h"
#include "Data/KeyedList.h"
#include "GameOptions/GameOptions.h"
#include "Online/COnlineManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Saturate.h"
#include "Profile/SelectionSort.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"

namespace
{

// A timer's key is the event id times this plus the group's index, so group 2 of event 7 gets 702.
// Keys of different events stay apart while an event has at most 100 groups.
constexpr int32_t kTimerKeysPerEvent = 100;
constexpr size_t kEnoughGroupTimers = 3;
constexpr size_t kLaterEventsAnnounced = 5;

uint32_t Now()
{
    return COnlineManager::GetInstance().getServerTime();
}

// A group without races counts as completed, as std::ranges::all_of is true for an empty range.
bool IsGroupCompleted(const CContainerEventGroups& group)
{
    return std::ranges::all_of(group.m_events, [](const CContainerEvent_& race) {
        return GameDataManager::GetInstance().IsRaceEventCompleted(race.m_eventId);
    });
}

/// Sets a timer for each of the first `announced` groups that is yet to open, and returns how many those are.
size_t AnnounceGroups(const CTimeLimitedEvent& event, size_t groupCount, size_t announced,
                      LocalNotificationManager& notifications)
{
    const uint32_t now = Now();
    size_t timers = 0;
    for (size_t group = 0; group < std::min(announced, groupCount); ++group)
    {
        // The comparison also protects the subtraction below: the times are unsigned, and a group
        // that has already opened would give a huge delay.
        if (const uint32_t start = event.GetGroupStartTime(group, groupCount); now < start)
        {
            notifications.AddEventTimer(event.GetId() * kTimerKeysPerEvent + static_cast<int32_t>(group),
                                        ClampToInt(start - now));
            ++timers;
        }
    }
    return timers;
}

}  // namespace

TimeLimitedEventManager::TimeLimitedEventManager() = default;
TimeLimitedEventManager::~TimeLimitedEventManager() = default;

void TimeLimitedEventManager::AddEventTemplate(CBinaryStream& stream)
{
    // Appending and sorting move the records, so pointers that FindEvent returned earlier must not
    // be kept across this call.
    AppendReplacing(m_templates, ReadRecord<CComponentTimeLimitedEvent>(stream), &CComponentTimeLimitedEvent::m_id);
    std::ranges::sort(m_templates, {}, &CComponentTimeLimitedEvent::m_id);
}

const CComponentTimeLimitedEvent* TimeLimitedEventManager::FindEvent(int32_t eventId) const
{
    return FindBy(m_templates, &CComponentTimeLimitedEvent::m_id, eventId);
}

const CComponentTimeLimitedEvent* TimeLimitedEventManager::FindEventOfRaceEvent(int32_t raceEventId) const
{
    for (const CComponentTimeLimitedEvent& event : m_templates)
    {
        for (const CContainerEventGroups& group : event.m_groups)
        {
            if (FindBy(group.m_events, &CContainerEvent_::m_eventId, raceEventId))
                return &event;
        }
    }
    return nullptr;
}

// An unknown id gives an empty row, so callers can loop over the result without checking it.
const std::vector<CContainerEventGroups>& TimeLimitedEventManager::GetGroups(int32_t eventId) const
{
    return OrEmpty(FindEvent(eventId)).m_groups;
}

// The old schedule is dropped before the new one is looked at, so a list of the wrong kind leaves
// no events. A missing list counts as an empty one and still goes on to clear the old timers.
void TimeLimitedEventManager::LoadEvents(const Json::Value& config)
{
    m_events.clear();
    const Json::Value& elements = cvwebtools::json::Member(config, SharedKeys::TimeLimitedEvents::kEvents);
    if (!elements.isArray() && !elements.isNull())
        return;

    for (const Json::Value& element : elements)
        AdmitEvent(CTimeLimitedEvent(element));
    SortEvents();
    ScheduleNotifications();
    RequestEventIcons();
}

void TimeLimitedEventManager::AdmitEvent(CTimeLimitedEvent event)
{
    if (!event.IsValid() || !FindEvent(event.GetId()))
        return;

    PlayerProfile& profile = GetCurrentProfile();
    // The profile's record has to be added before it is looked up, because the lookup's result is
    // dereferenced without a check.
    profile.AddTimeLimitedEventData(event.GetId());
    PlayerProfile::TimeLimitedEventData& record = *profile.FindTimeLimitedEventData(event.GetId());
    record.TLstart = event.GetStartTime();
    record.TLend = event.GetEndTime();
    m_events.push_back(std::move(event));
}

void TimeLimitedEventManager::SortEvents()
{
    SelectionSort(m_events, std::mem_fn(&CTimeLimitedEvent::StartsBefore));
}

/// Announces every coming group of the first event that has one. A few events after it get only their start announced,
/// except that the next gets all its groups when the first has little left.
void TimeLimitedEventManager::ScheduleNotifications() const
{
    LocalNotificationManager* notifications = LocalNotificationManager::FindInstance();
    if (!notifications)
        return;
    notifications->ClearEventTimers();

    const auto announce = [&](size_t index, bool allGroups) {
        const size_t groupCount = GetGroups(m_events[index].GetId()).size();
        return AnnounceGroups(m_events[index], groupCount, allGroups ? groupCount : 1, *notifications);
    };
    size_t next = 0;
    size_t timersOfFirst = 0;
    // Events with no group left to open return 0 and are passed over. Afterwards `next` is one
    // past the first event that got a timer. If that is event 1 with two timers, event 2 gets all
    // its groups, as 2 is below 3, and events 3 to 6 get only their first.
    while (next < m_events.size() && timersOfFirst == 0)
        timersOfFirst = announce(next++, true);
    for (size_t later = 0; later < kLaterEventsAnnounced && next + later < m_events.size(); ++later)
        announce(next + later, later == 0 && timersOfFirst < kEnoughGroupTimers);
}

void TimeLimitedEventManager::UpdateGroups()
{
    const CTimeLimitedEvent* event = GetCurrentEvent();
    PlayerProfile::TimeLimitedEventData* record =
        event ? GetCurrentProfile().FindTimeLimitedEventData(event->GetId()) : nullptr;
    if (!record)
        return;

    const std::vector<CContainerEventGroups>& groups = GetGroups(event->GetId());
    bool opened = false;
    // Group 0 opens with the event itself and has no group before it to miss, so the loop starts
    // at 1.
    for (size_t i = 1; i < std::min(groups.size(), record->TLgroups.size()); ++i)
    {
        PlayerProfile::TimeLimitedEventGroup& state = record->TLgroups[i];
        if (state.TLtime || Now() < event->GetGroupStartTime(i, groups.size()))
            continue;
        // TLtime makes the decision final: TLmiss is worked out once, in the first update after
        // the group's opening time, and later wins don't change it. If group 2 opens while group 1
        // is unfinished, group 2 is marked as missed even when group 0 is complete.
        state.TLtime = true;
        state.TLmiss = !std::ranges::all_of(std::span(groups).first(i), IsGroupCompleted);
        opened = true;
    }
    if (opened)
    {
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
        ProfileMenuHooks::Get().RefreshDailyRaceMenu();
    }
}

bool TimeLimitedEventManager::IsCurrentStageComplete() const
{
    const CTimeLimitedEvent* event = GetCurrentEvent();
    if (!event)
        return false;
    const std::vector<CContainerEventGroups>& groups = GetGroups(event->GetId());
    // Starts at 1 because each step looks at the group before it. An event with a single group
    // therefore never reports a completed stage.
    for (size_t i = 1; i < groups.size(); ++i)
    {
        if (Now() >= event->GetGroupStartTime(i, groups.size()) && IsGroupCompleted(groups[i - 1]))
            return true;
    }
    return false;
}

// The start belongs to the event and the end doesn't, so of two events that follow without a gap
// only the later one is running at the shared second.
int32_t TimeLimitedEventManager::GetCurrentEventIndex() const
{
    const uint32_t now = Now();
    const auto isRunning = [now](const CTimeLimitedEvent& event) {
        return event.GetStartTime() <= now && now < event.GetEndTime();
    };
    return IndexBy(m_events, isRunning, true);
}

const CTimeLimitedEvent* TimeLimitedEventManager::GetCurrentEvent() const
{
    const int32_t index = GetCurrentEventIndex();
    return index < 0 ? nullptr : &m_events[index];
}

// Only a negative index is caught, so any other must come from one of the index queries on the
// same schedule.
int32_t TimeLimitedEventManager::GetEventIdAt(int32_t index) const
{
    return index < 0 ? -1 : m_events[index].GetId();
}

int32_t TimeLimitedEventManager::GetCurrentEventSecondsLeft() const
{
    const CTimeLimitedEvent* event = GetCurrentEvent();
    // The time is read again after the event was found, and its end may have passed in between.
    // The 64-bit subtraction then gives a small negative number instead of wrapping.
    return event ? ClampToInt(int64_t{event->GetEndTime()} - Now()) : -1;
}

int32_t TimeLimitedEventManager::GetCurrentEventDuration() const
{
    const CTimeLimitedEvent* event = GetCurrentEvent();
    return event ? ClampToInt(event->GetEndTime() - event->GetStartTime()) : -1;
}

int32_t TimeLimitedEventManager::GetPreviousEventIndex() const
{
    if (const int32_t current = GetCurrentEventIndex(); current >= 0)
        return current - 1;
    // With nothing running, the search goes back from the latest start to the first event that has
    // ended. With ends at 100, 200 and 400, the last starting at 300, a time of 250 gives index 1.
    // The result is -1 when none has ended.
    int32_t index = static_cast<int32_t>(m_events.size()) - 1;
    while (index >= 0 && m_events[index].GetEndTime() > Now())
        --index;
    return index;
}

int32_t TimeLimitedEventManager::GetGroupTotal(int32_t eventId, size_t group) const
{
    const std::vector<CContainerEventGroups>& groups = GetGroups(eventId);
    if (group >= groups.size())
        return 0;
    int32_t total = 0;
    for (const CContainerEvent_& race : groups[group].m_events)
    {
        // The medal's value is its score, so a gold and a bronze make 3 + 1 = 4. Values above Gold
        // are no medal and add nothing.
        if (const uint32_t medal = GetCurrentProfile().GetEventBestMedal(race.m_eventId); medal <= PlayerProfile::Gold)
            total += static_cast<int32_t>(medal);
    }
    return total;
}

int32_t TimeLimitedEventManager::GetEventTotal(int32_t eventId) const
{
    int32_t total = 0;
    for (size_t group = 0; group < GetGroups(eventId).size(); ++group)
        total += GetGroupTotal(eventId, group);
    return total;
}

int32_t TimeLimitedEventManager::GetEventMaxTotal(int32_t eventId) const
{
    size_t races = 0;
    for (const CContainerEventGroups& group : GetGroups(eventId))
        races += group.m_events.size();
    // Five races give 15, as if each were won with gold.
    return static_cast<int32_t>(races * PlayerProfile::Gold);
}

// The ultra option wins over the high one, and high applies when neither is set. CTimeLimitedEvent
// asks for this key while it is read, so a changed option affects the icon names only after the
// next LoadEvents.
const char* TimeLimitedEventManager::GetTextureQualityKey()
{
    if (GameOptions::GetBoolValue("use_menu_ultra_res_texture", false))
        return SharedKeys::TimeLimitedEvents::kHd;
    return GameOptions::GetBoolValue("use_menu_high_res_texture", true) ? SharedKeys::TimeLimitedEvents::kHigh
                                                                        : SharedKeys::TimeLimitedEvents::kLow;
}

std::string TimeLimitedEventManager::GetEventIconPath(int32_t eventId) const
{
    // Searched from the back, so when an id is scheduled more than once, the entry with the latest
    // start supplies the icon.
    const auto event = std::ranges::find(m_events.rbegin(), m_events.rend(), eventId, &CTimeLimitedEvent::GetId);
    if (event == m_events.rend() || !IsPlainFileName(event->GetIconAssetName()))
        return {};
    const std::string path = GetCachesFilePath(event->GetIconAssetName());
    return IOManager::FileExists(path) ? path : std::string();
}

void TimeLimitedEventManager::RequestEventIcons() const
{
    for (const CTimeLimitedEvent& event : m_events)
    {
        const std::string& asset = event.GetIconAssetName();
        if (IsPlainFileName(asset) && !IOManager::FileExists(GetCachesFilePath(asset)))
            COnlineManager::GetInstance().requestAsset(asset, std::bind_front(OnAssetRequestDone, asset));
    }
}

void TimeLimitedEventManager::OnAssetRequestDone(const std::string& assetName, int32_t resultCode,
                                                 std::span<const uint8_t> data)
{
    // The download may end after the manager is gone, so the instance is looked up here and the
    // result is dropped when there is none.
    TimeLimitedEventManager* manager = FindInstance();
    if (manager && resultCode == 0)
        manager->StoreEventIcon(data, assetName);
    else if (manager)
        manager->NotifyIconDownloaded(false);
}

void TimeLimitedEventManager::StoreEventIcon(std::span<const uint8_t> data, const std::string& assetName)
{
    if (IsPlainFileName(assetName))
        IOManager::ReplaceFile(GetCachesFilePath(assetName), data);
    NotifyIconDownloaded(true);
}

void TimeLimitedEventManager::NotifyIconDownloaded(bool success) const
{
    if (m_listener)
        m_listener(kIconDownloaded, success ? 1 : 0);
}
