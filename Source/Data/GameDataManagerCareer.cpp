// How events, brackets and championships hang together, and what a race pays.

#include "Data/GameDataManager.h"
#include "Data/KeyedList.h"
#include "Profile/Crew/CrewManager.h"

#include <utility>

namespace
{

constexpr int kStarsForWinning = 3;

// Positions count from 1 and the list from 0, so position 1 reads rewards[0]. A position below 1
// or past the end of the list pays 0.
template <class Reward>
int RewardAt(const std::vector<Reward>& rewards, int position)
{
    return position < 1 ? 0 : OrEmpty(ElementAt(rewards, position - 1)).m_value;
}

// The fraction is dropped, not rounded: 150 with a bonus of 25 percent is 187.5 and pays 187.
int WithBonus(int amount, float percent)
{
    return static_cast<int>(amount * (1.0 + percent / 100.0));
}

}  // namespace

// Rebuilds both lookup maps from nothing, so it can run again after the data changes. The
// championships and race events must be loaded first, and the bracket queries give empty results
// until it has run.
void GameDataManager::LinkChampionships()
{
    m_bracketsOfChampionship.clear();
    m_eventsOfBracket.clear();
    for (int order = 1; order <= GetChampionshipCount(); ++order)
    {
        int lastBracketId = kNoBracket;
        // Going by position and not by list order puts each bracket's events in racing order.
        // IsBracketUnlocked relies on this when it takes the first event of a group.
        for (int position = 1; position <= GetChampionshipEventCount(order); ++position)
        {
            const int eventId = GetChampionshipEventAtPosition(order, position);
            if (eventId == -1)
                continue;
            const int bracketId = GetRaceEventBracketId(eventId);
            // Stores the new bracket while comparing the old one, so a run of events in one
            // bracket lists it once: 7, 7, 9 gives 7, 9.
            if (std::exchange(lastBracketId, bracketId) != bracketId)
                m_bracketsOfChampionship[order].push_back(bracketId);
            m_eventsOfBracket[bracketId].push_back(eventId);
        }
    }
}

// An unknown id gives the shared empty record, so callers need no null check.
const CTemplateRaceEvent& GameDataManager::GetRaceEvent(int eventId) const
{
    return OrEmpty(FindIn(m_raceEvents, eventId));
}

const CTemplateRaceBracket& GameDataManager::GetRaceEventBracket(int eventId) const
{
    return GetBracket(GetRaceEventBracketId(eventId));
}

int GameDataManager::GetRaceEventRequiredStars(int eventId) const
{
    return GetRaceEventBracket(eventId).m_requiredStars;
}

// Matches m_order, whatever the record's place in m_championships.
const CTemplateChampionship& GameDataManager::GetChampionshipByIndex(int order) const
{
    return OrEmpty(FindBy(m_championships, &CTemplateChampionship::m_order, order));
}

const CTemplateChampionship& GameDataManager::GetChampionship(int id) const
{
    return OrEmpty(FindBy(m_championships, &CTemplateChampionship::m_id, id));
}

// Returns a reference into m_championships, which GetBracketUnlockPrice compares by address. The
// map is walked by rising order, so the lowest championship that lists the bracket wins.
const CTemplateChampionship& GameDataManager::GetChampionshipOfBracket(int bracketId) const
{
    for (const auto& [order, brackets] : m_bracketsOfChampionship)
    {
        if (std::ranges::find(brackets, bracketId) != brackets.end())
            return GetChampionshipByIndex(order);
    }
    // The type must be spelled out because it cannot be deduced from nullptr.
    return OrEmpty<CTemplateChampionship>(nullptr);
}

// The search does not stop at a hit: for an event in several championships the last one in the
// list wins. 0 means none.
int GameDataManager::GetChampionshipIndexOfEvent(int eventId) const
{
    int order = 0;
    for (const CTemplateChampionship& championship : m_championships)
    {
        if (FindBy(championship.m_events, &CContainerEvent::m_eventId, eventId))
            order = championship.m_order;
    }
    return order;
}

int GameDataManager::GetChampionshipEventCount(int order) const
{
    return static_cast<int>(GetChampionshipByIndex(order).m_events.size());
}

int GameDataManager::GetTotalEventCount() const
{
    return SumOverChampionships(&GameDataManager::GetChampionshipEventCount);
}

// listIndex is the place in m_events, from 0, unlike the position that
// GetChampionshipEventAtPosition matches against m_position.
int GameDataManager::GetChampionshipEventId(int order, int listIndex) const
{
    const CContainerEvent* event = ElementAt(GetChampionshipByIndex(order).m_events, listIndex);
    return event ? event->m_eventId : -1;
}

// Ids without a race event record are passed over. If two events share a position, the first in
// the list is returned.
int GameDataManager::GetChampionshipEventAtPosition(int order, int position) const
{
    for (const auto& [eventId] : GetChampionshipByIndex(order).m_events)
    {
        const CTemplateRaceEvent* event = FindIn(m_raceEvents, eventId);
        if (event && event->m_position == position)
            return eventId;
    }
    return -1;
}

const std::vector<int>& GameDataManager::GetChampionshipBrackets(int order) const
{
    return OrEmpty(FindIn(m_bracketsOfChampionship, order));
}

const CTemplateRaceBracket* GameDataManager::FindBracket(int bracketId) const
{
    return FindIn(m_brackets, bracketId);
}

const CTemplateRaceBracket& GameDataManager::GetBracket(int bracketId) const
{
    return OrEmpty(FindBracket(bracketId));
}

const std::vector<int>& GameDataManager::GetBracketGroup(int bracketId) const
{
    return OrEmpty(FindIn(m_eventsOfBracket, bracketId));
}

std::vector<int> GameDataManager::CollectEventsForCar(int carId) const
{
    std::vector<int> eventIds;
    for (const auto& [eventId, event] : m_raceEvents)
    {
        // Counts how often the bracket lists the car. The event is added that many times, so a car
        // listed twice gets the id twice.
        const auto listings =
            std::ranges::count(GetBracket(event.m_bracketId).m_carIds, carId, &CContainerCarIDFilters::m_carId);
        eventIds.insert(eventIds.end(), listings, eventId);
    }
    return eventIds;
}

// Places 1, 2 and 3 earn 3, 2 and 1 stars, but timed types pay for first place only. Second place
// with a multiplier of 2 earns (3 + 1 - 2) * 2 = 4; without a bracket the multiplier is ignored
// and it earns 2.
int GameDataManager::ComputeEventStars(RaceType type, int position, int multiplier, bool hasNoBracket)
{
    const int lastEarningPosition = IsTimedEventType(type) ? 1 : kStarsForWinning;
    if (position < 1 || position > lastEarningPosition)
        return 0;
    return (kStarsForWinning + 1 - position) * (hasNoBracket ? 1 : multiplier);
}

// Counts three stars for each event in a bracket, with no regard to multipliers.
int GameDataManager::GetChampionshipObtainableStars(int order) const
{
    int stars = 0;
    for (const auto& [eventId] : GetChampionshipByIndex(order).m_events)
    {
        if (GetRaceEventBracketId(eventId) != kNoBracket)
            stars += kStarsForWinning;
    }
    return stars;
}

int GameDataManager::GetTotalObtainableStars() const
{
    return SumOverChampionships(&GameDataManager::GetChampionshipObtainableStars);
}

int GameDataManager::GetEventPlacementReward1(int eventId, int position) const
{
    const CTemplateRaceEvent& event = GetRaceEvent(eventId);
    const int coins = RewardAt(event.m_coinRewards, position);
    // The crew's coin bonus is paid only for events in a bracket, while the XP bonus in
    // GetEventPlacementReward2 has no such condition.
    return event.m_bracketId == kNoBracket ? coins : WithBonus(coins, m_crewManager->GetCoinsBonusPercent());
}

int GameDataManager::GetEventPlacementReward2(int eventId, int position) const
{
    return WithBonus(RewardAt(GetRaceEvent(eventId).m_xpRewards, position), m_crewManager->GetXPBonusPercent());
}

// The default rewards come from the tutorial race and get no crew bonus.
int GameDataManager::GetDefaultPlacementReward1(int position) const
{
    return RewardAt(m_raceTutorial.m_coinRewards, position);
}

int GameDataManager::GetDefaultPlacementReward2(int position) const
{
    return RewardAt(m_raceTutorial.m_xpRewards, position);
}

// Takes a per-championship method and calls it for orders 1 to the count. An order with no
// championship adds 0 in the methods passed here, as they then loop over an empty event list.
int GameDataManager::SumOverChampionships(int (GameDataManager::*count)(int order) const) const
{
    int sum = 0;
    for (int order = 1; order <= GetChampionshipCount(); ++order)
        sum += (this->*count)(order);
    return sum;
}
