// The player's way through the career: stars, unlocking and completion.

#include "Data/GameDataManager.h"
#include "Data/KeyedList.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

#include <utility>

namespace
{

// An event that the profile has no record of reads as an empty one, with medal counts of 0.
const PlayerProfile::EventData& RecordOf(int eventId)
{
    return OrEmpty(std::as_const(GetCurrentProfile()).FindEventData(eventId));
}

}  // namespace

// Relies on the groups made by LinkChampionships; an unknown bracket has no events and gives 0.
int GameDataManager::GetBracketEarnedStars(int bracketId) const
{
    int stars = 0;
    for (const int eventId : GetBracketGroup(bracketId))
        stars += GetCurrentProfile().GetEventBest(eventId);
    return stars;
}

// Goes over the championship's own event list and not its brackets, so events without a bracket
// are added too.
int GameDataManager::GetChampionshipEarnedStars(int order) const
{
    int stars = 0;
    for (const auto& [eventId] : GetChampionshipByIndex(order).m_events)
        stars += GetCurrentProfile().GetEventBest(eventId);
    return stars;
}

int GameDataManager::GetTotalEarnedStars() const
{
    return SumOverChampionships(&GameDataManager::GetChampionshipEarnedStars);
}

// An event opens through its flag in the profile or through the total of stars: a bracket that
// needs 30 opens at exactly 30.
bool GameDataManager::IsRaceEventUnlocked(int eventId) const
{
    if (GetCurrentProfile().IsEventUnlocked(eventId))
        return true;
    // FindBracket is used because GetBracket would give an empty record that needs 0 stars, and an
    // event without a bracket would then count as unlocked.
    const CTemplateRaceBracket* bracket = FindBracket(GetRaceEventBracketId(eventId));
    return bracket && GetTotalEarnedStars() >= bracket->m_requiredStars;
}

// A car is unlocked when a bracket that lists it is open, or when no bracket lists it. Otherwise
// missingStars tells how far the cheapest such bracket is: with brackets at 40 and 25 stars and 10
// earned, it is 15. The pointer may be null, and the value is 0 whenever the result is true.
bool GameDataManager::IsCarUnlocked(int carId, int* missingStars) const
{
    if (missingStars)
        *missingStars = 0;

    const CTemplateRaceBracket* nearest = nullptr;
    for (const CTemplateChampionship& championship : m_championships)
    {
        int lastBracketId = kNoBracket;
        for (const auto& [eventId] : championship.m_events)
        {
            const int bracketId = GetRaceEventBracketId(eventId);
            const CTemplateRaceBracket* bracket = FindBracket(bracketId);
            // In a run of events from one bracket only the first is looked at. The exchange comes
            // after the null check, so events without a known bracket do not break the run.
            if (!bracket || std::exchange(lastBracketId, bracketId) == bracketId || !bracket->ListsCar(carId))
                continue;
            if (IsRaceEventUnlocked(eventId))
                return true;
            if (!nearest || bracket->m_requiredStars < nearest->m_requiredStars)
                nearest = bracket;
        }
    }

    // The difference is at least 1 here, since a bracket with enough stars would have returned
    // true above.
    if (nearest && missingStars)
        *missingStars = nearest->m_requiredStars - GetTotalEarnedStars();
    return !nearest;
}

// Clearing the flags does not lock a bracket whose stars are already earned, because
// IsRaceEventUnlocked also goes by the total.
void GameDataManager::SetBracketEventsUnlocked(int bracketId, bool unlocked)
{
    for (const int eventId : GetBracketGroup(bracketId))
        GetCurrentProfile().SetEventUnlocked(eventId, unlocked);
}

// The pointers lead into m_brackets and must not be kept once its entries are removed. They come
// in order of id.
std::vector<const CTemplateRaceBracket*> GameDataManager::CollectBrackets() const
{
    std::vector<const CTemplateRaceBracket*> brackets;
    for (const auto& [id, bracket] : m_brackets)
        brackets.push_back(&bracket);
    return brackets;
}

std::vector<const CTemplateRaceBracket*> GameDataManager::CollectUnlockedBrackets() const
{
    std::vector<const CTemplateRaceBracket*> unlocked;
    for (const auto& [id, bracket] : m_brackets)
    {
        if (IsBracketUnlocked(id))
            unlocked.push_back(&bracket);
    }
    return unlocked;
}

// Counts only the unlocked brackets that the player can also enter, so it may be less than the
// size of CollectUnlockedBrackets.
int GameDataManager::CountUnlockedBrackets() const
{
    int count = 0;
    for (const CTemplateRaceBracket* bracket : CollectUnlockedBrackets())
        count += CanEnterBracket(*bracket);
    return count;
}

int GameDataManager::CountEventsInUnlockedBrackets() const
{
    int count = 0;
    for (const CTemplateRaceBracket* bracket : CollectUnlockedBrackets())
    {
        if (CanEnterBracket(*bracket))
            count += static_cast<int>(GetBracketGroup(bracket->m_id).size());
    }
    return count;
}

// If the first championship has two locked brackets at 100 and the target is the second locked
// bracket of the next one at 200, the price is 200 + 400 = 600, raised to that championship's
// minimum if it is higher. The minimum holds even when nothing on the way is locked.
int GameDataManager::GetBracketUnlockPrice(int bracketId) const
{
    // Jumping ahead costs every locked bracket on the way, those of earlier championships too.
    const CTemplateChampionship& owner = GetChampionshipOfBracket(bracketId);
    int price = 0;
    for (const CTemplateChampionship& championship : m_championships)
    {
        for (const int id : GetChampionshipBrackets(championship.m_order))
        {
            if (!IsBracketUnlocked(id))
                price += championship.m_bracketUnlockPrice;
            // Leaves only the inner loop, so brackets after the target cost nothing and the owner
            // check below still runs.
            if (id == bracketId)
                break;
        }
        // Compares addresses, which works because the owner is a reference into this same list. A
        // bracket in no championship has the shared empty owner, which never matches, so the loop
        // ends with the sum of all locked brackets and no minimum.
        if (&championship == &owner)
            return std::max(championship.m_bracketUnlockMinPrice, price);
    }
    return price;
}

bool GameDataManager::IsRaceEventCompleted(int eventId) const
{
    const uint32_t medal = RecordOf(eventId).bestMedal;
    // Timed types are completed by gold alone; for the others any medal will do. A silver in a
    // knockout race is therefore not enough.
    return IsTimedEventType(GetRaceEventType(eventId)) ? medal == PlayerProfile::Gold : medal != PlayerProfile::NoMedal;
}

// Goes by HasResult, which is given no race type, and not by the gold rule in
// IsRaceEventCompleted.
int GameDataManager::GetChampionshipCompletedCount(int order) const
{
    int count = 0;
    for (const auto& [eventId] : GetChampionshipByIndex(order).m_events)
        count += RecordOf(eventId).HasResult();
    return count;
}

int GameDataManager::GetTotalCompletedCount() const
{
    return SumOverChampionships(&GameDataManager::GetChampionshipCompletedCount);
}

float GameDataManager::GetCompletionRatio() const
{
    const int total = GetTotalEventCount();
    // Without events the ratio is 0 and not a division by zero. 12 completed out of 48 give 0.25.
    return total == 0 ? 0.0f : static_cast<float>(GetTotalCompletedCount()) / static_cast<float>(total);
}

int GameDataManager::GetEventGoldMedals(int eventId) const
{
    return RecordOf(eventId).goldCount;
}

int GameDataManager::GetEventSilverMedals(int eventId) const
{
    return RecordOf(eventId).silverCount;
}

int GameDataManager::GetEventBronzeMedals(int eventId) const
{
    return RecordOf(eventId).bronzeCount;
}

// Brings the profile in line with the loaded data, so the events and championships must be loaded
// before it runs.
void GameDataManager::SyncProfileEvents()
{
    PlayerProfile& profile = GetCurrentProfile();
    for (const auto& [eventId, event] : m_raceEvents)
        profile.AddEventData(eventId);
    // Drops the records of events that the game data no longer has.
    std::erase_if(profile.career.events,
                  [this](const PlayerProfile::EventData& record) { return !m_raceEvents.contains(record.id); });
    // Must follow the erasing, which can move the records that stay and leave an older index
    // pointing at the wrong ones.
    profile.RebuildEventIndex();
    for (const CTemplateChampionship& championship : m_championships)
        profile.AddChampionshipData(championship.m_id);
}

// The first event stands for the whole bracket. The check for an empty group must come first, as
// front() on an empty vector is undefined; a bracket without events counts as locked.
bool GameDataManager::IsBracketUnlocked(int bracketId) const
{
    const std::vector<int>& events = GetBracketGroup(bracketId);
    return !events.empty() && IsRaceEventUnlocked(events.front());
}

// A bracket with its own car list or of tier 0 asks for no owned car here. For the others the
// profile must name one, with -1 meaning none.
bool GameDataManager::CanEnterBracket(const CTemplateRaceBracket& bracket) const
{
    return !bracket.m_carIds.empty() || bracket.m_tier == 0 ||
           GetCurrentProfile().GetOwnedCarInBracket(bracket.m_id) != -1;
}
