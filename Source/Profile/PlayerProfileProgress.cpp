/*
 * Looks up, creates and updates the player's progress records: events, championships, time-limited
 * events, daily races and play counts. The records live in vectors; events and time-limited events
 * also have a map from id to position, which a lookup checks against the record before using. The
 * Add methods create a missing record and note its position, and the Rebuild methods make the map
 * anew from the vector. Setters change nothing for an unknown event id, and the event getters fall
 * back on an empty record.
 */
#include "Profile/PlayerProfile.h"

#include "App/Core/SharedKeys.h"
#include "Data/GameDataManager.h"
#include "Data/KeyedList.h"
#include "Online/CTrackingManager.h"

#include <cmath>

namespace
{

using RecordIndex = std::map<int32_t, size_t>;

/// Through the index, or by searching when the index is out of date.
template <typename Records, typename Record, typename Id>
auto* FindIndexed(Records& records, const RecordIndex& index, Id Record::*idField, int32_t id)
{
    // A position counts only if it is in range and the record there still has this id. An outdated
    // entry therefore costs a search but cannot give the wrong record. The index itself is not
    // corrected here.
    const auto found = index.find(id);
    if (found != index.end() && found->second < records.size() &&
        records[found->second].*idField == static_cast<Id>(id))
        return &records[found->second];
    return FindBy(records, idField, static_cast<Id>(id));
}

// The reference points into the vector, so it is good only until the vector next grows or is
// cleared.
template <typename Record, typename Id>
Record& FindOrAppend(std::vector<Record>& records, Id Record::*idField, Id id)
{
    if (Record* found = FindBy(records, idField, id))
        return *found;
    records.emplace_back().*idField = id;
    return records.back();
}

template <typename Record, typename Id>
void AddIndexed(std::vector<Record>& records, RecordIndex& index, Id Record::*idField, int32_t id)
{
    const Record& record = FindOrAppend(records, idField, static_cast<Id>(id));
    // A position is stored and not a pointer, since appending can move the records to new memory.
    index[id] = static_cast<size_t>(&record - records.data());
}

template <typename Record, typename Id>
RecordIndex BuildIndex(const std::vector<Record>& records, Id Record::*idField)
{
    // If two records share an id, the later position replaces the earlier one.
    RecordIndex index;
    for (size_t position = 0; position < records.size(); ++position)
        index[static_cast<int32_t>(records[position].*idField)] = position;
    return index;
}

}  // namespace

PlayerProfile::EventData* PlayerProfile::FindEventData(int32_t eventId)
{
    return FindIndexed(career.events, m_eventIndex, &EventData::id, eventId);
}

const PlayerProfile::EventData* PlayerProfile::FindEventData(int32_t eventId) const
{
    return FindIndexed(career.events, m_eventIndex, &EventData::id, eventId);
}

void PlayerProfile::AddEventData(int32_t eventId)
{
    AddIndexed(career.events, m_eventIndex, &EventData::id, eventId);
}

void PlayerProfile::RebuildEventIndex()
{
    m_eventIndex = BuildIndex(career.events, &EventData::id);
}

// First place earns gold in every event type; second and third earn a medal only in events that
// are not timed. An unknown event records nothing and gives NoMedal.
uint32_t PlayerProfile::RecordEventResult(int32_t eventId, RaceType eventType, int32_t place)
{
    EventData* event = FindEventData(eventId);
    if (!event)
        return NoMedal;

    const auto award = [event](int32_t& count, Medal medal) {
        ++count;
        // The larger enum value wins, so better medals must have larger values. A silver after a
        // gold raises silverCount but leaves bestMedal at gold.
        event->bestMedal = std::max<uint32_t>(event->bestMedal, medal);
    };
    if (place == 1)
        award(event->goldCount, Gold);
    else if (place == 2 && !IsTimedEventType(eventType))
        award(event->silverCount, Silver);
    else if (place == 3 && !IsTimedEventType(eventType))
        award(event->bronzeCount, Bronze);
    return event->bestMedal;
}

uint32_t PlayerProfile::GetEventBestMedal(int32_t eventId) const
{
    return OrEmpty(FindEventData(eventId)).bestMedal;
}

// Tracking receives the stars of this result even when they are below the best. The return value
// is the best after the update.
int32_t PlayerProfile::SetEventBest(int32_t eventId, int32_t stars)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setRaceSummaryParam(SharedKeys::Tracking::kStarsEarned, stars);
    if (EventData* event = FindEventData(eventId))
        event->bestStars = std::max(event->bestStars, stars);
    return GetEventBest(eventId);
}

int32_t PlayerProfile::GetEventBest(int32_t eventId) const
{
    return OrEmpty(FindEventData(eventId)).bestStars;
}

bool PlayerProfile::IsEventUnlocked(int32_t eventId) const
{
    return OrEmpty(FindEventData(eventId)).unlocked;
}

void PlayerProfile::SetEventUnlocked(int32_t eventId, bool unlocked)
{
    if (EventData* event = FindEventData(eventId))
        event->unlocked = unlocked;
}

int32_t PlayerProfile::GetWonEventsCount() const
{
    return static_cast<int32_t>(
        std::ranges::count_if(career.events, [](const EventData& event) { return event.goldCount > 0; }));
}

int32_t PlayerProfile::CountBestMedals(Medal medal) const
{
    // Counts events whose best medal is exactly this one, so an event won with gold does not add
    // to the silver count.
    return static_cast<int32_t>(std::ranges::count(career.events, uint32_t{medal}, &EventData::bestMedal));
}

void PlayerProfile::CountTrackPlayed(int32_t trackId)
{
    ++FindOrAppend(tracks, &ProfileTrackData::TrId, trackId).TrackPl;
}

void PlayerProfile::CountRaceTypePlayed(RaceType raceType)
{
    ++FindOrAppend(raceTypes, &ProfileRaceEventTypeData::RaceType, raceType).RaceCnt;
}

int32_t PlayerProfile::GetMostPlayedTrackId() const
{
    // On a tie the track that comes first in the list wins; -1 means that no track has been
    // recorded.
    return tracks.empty() ? -1 : std::ranges::max_element(tracks, {}, &ProfileTrackData::TrackPl)->TrId;
}

RaceType PlayerProfile::GetMostPlayedRaceType() const
{
    const auto most = std::ranges::max_element(raceTypes, {}, &ProfileRaceEventTypeData::RaceCnt);
    return most != raceTypes.end() && most->RaceCnt > 0 ? most->RaceType : RaceType::Standard;
}

void PlayerProfile::ChampionshipData::Update()
{
    const GameDataManager& gameData = GameDataManager::GetInstance();
    const CTemplateChampionship& championship = gameData.GetChampionship(static_cast<int32_t>(ChId));
    // Leaving early for a championship without events also avoids a division by zero below. In
    // both cases ChPr keeps its value.
    if (championship.m_isCup || championship.m_events.empty())
        return;
    const auto completed = static_cast<float>(gameData.GetChampionshipCompletedCount(championship.m_order));
    // Adding 0.5 before floor rounds to the nearest percent: 3 of 8 events are 37.5, which becomes
    // 38.
    ChPr =
        static_cast<uint32_t>(std::floor(completed * 100.0f / static_cast<float>(championship.m_events.size()) + 0.5f));
}

PlayerProfile::ChampionshipData* PlayerProfile::FindChampionshipData(int32_t championshipId)
{
    return FindBy(career.Champs, &ChampionshipData::ChId, static_cast<uint32_t>(championshipId));
}

void PlayerProfile::AddChampionshipData(int32_t championshipId)
{
    FindOrAppend(career.Champs, &ChampionshipData::ChId, static_cast<uint32_t>(championshipId));
}

PlayerProfile::TimeLimitedEventData* PlayerProfile::FindTimeLimitedEventData(int32_t eventId)
{
    return FindIndexed(career.TLEvents, m_tleIndex, &TimeLimitedEventData::TLid, eventId);
}

void PlayerProfile::AddTimeLimitedEventData(int32_t eventId)
{
    AddIndexed(career.TLEvents, m_tleIndex, &TimeLimitedEventData::TLid, eventId);
}

void PlayerProfile::ClearTimeLimitedEvents(bool keep)
{
    if (keep)
        return;
    // The list and its index are emptied together, so that no position outlives its record.
    career.TLEvents.clear();
    m_tleIndex.clear();
}

void PlayerProfile::RebuildTimeLimitedEventIndex()
{
    m_tleIndex = BuildIndex(career.TLEvents, &TimeLimitedEventData::TLid);
}

PlayerProfile::DailyRace& PlayerProfile::GetDailyRace(int32_t type)
{
    // A negative type turns into a huge size_t and fails this test. The size of the list is tested
    // too, as it can be shorter than kDailyRaceCount.
    if (const auto index = static_cast<size_t>(type); index < std::min(kDailyRaceCount, career.DailyRaces.size()))
        return career.DailyRaces[index];
    static DailyRace blank;
    // All invalid types share this one object. It is reset on each such call, so whatever a caller
    // writes into it is lost.
    return blank = DailyRace();
}
