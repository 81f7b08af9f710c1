/*
 * Holds the catalogue of crew members and boosts and decides which boost each hired member brings.
 * A crew item names the first boost of a chain, and each boost names its successor by id;
 * FollowChain walks these links for hiring and for the previews. The active crew stores boost ids,
 * not boosts, so the bonus sums, the clean-up after a race and the look-ups go back to the
 * catalogue through FindBoost. Both loaders must therefore have run before the crew can be hired
 * or its bonuses summed.
 */
#include "Profile/Crew/CrewManager.h"

#include "Data/KeyedList.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Saturate.h"
#include "cvwebtools/Json.h"

namespace json = cvwebtools::json;

namespace
{

// The value of m_nextBoostId that marks the last boost of a chain.
constexpr int32_t kEndOfChain = -1;
constexpr int32_t kBoughtWithCoins = 1;  ///< A purchase mode
constexpr int32_t kRewardGroup = 1;      ///< Group types
constexpr int32_t kGridGroup = 2;
constexpr int32_t kStarsCrewType = 6;
constexpr int32_t kMostStarsOfAnEvent = 9;

constexpr const char* kActiveCrewKey = "ActiveCrew";
constexpr const char* kCrewIdKey = "CrewId";
constexpr const char* kBoostIdKey = "BoostId";
constexpr const char* kHiredKey = "Hired";

void RegisterDefaultPrice(const CTemplateBoost& boost, PriceManager& prices)
{
    // The type decides which field holds the price. A Percent boost is entered as a coin price
    // taken from the float field, cut to a whole number. Other types get no price here.
    switch (boost.m_priceType)
    {
    case ePriceType::Coins: prices.SetPrice(boost.m_id, ePriceType::Coins, boost.m_price0); break;
    case ePriceType::Cash: prices.SetPrice(boost.m_id, ePriceType::Cash, boost.m_price1); break;
    case ePriceType::Percent: prices.SetPrice(boost.m_id, ePriceType::Coins, TruncateToInt(boost.m_priceFloat)); break;
    default: break;
    }
}

/// A grid boost serves only where there is a grid, and a reward boost only in a bracket.
bool SurvivesRace(const CTemplateBoost& boost, bool lapRace, bool outsideBracket)
{
    const bool raisesRewards = boost.m_starMultiplier > 0 || boost.m_coinBonusPercent > 0.0f;
    const bool advancesGrid = boost.m_gridBonus > 0.0f;
    // A grid boost is used up by a lap race and a reward boost by a race in a bracket. A boost
    // that does both goes as soon as one part has served. One that does neither, such as a pure
    // car bonus, fails the test below and goes after any race.
    const bool hasServed = (advancesGrid && lapRace) || (raisesRewards && !outsideBracket);
    return (raisesRewards || advancesGrid) && !hasServed;
}

// The percentages are added, not compounded: 5 and 3 give 8.
void AddCarBonuses(UpgradeStats& sum, const CTemplateBoost& boost)
{
    sum.braking += boost.m_brakingBonus;
    sum.topSpeed += boost.m_topSpeedBonus;
    sum.acceleration += boost.m_accelerationBonus;
    sum.grip += boost.m_bonus4;
    sum.inertia += boost.m_bonus5;
    sum.impact += boost.m_bonus10;
    sum.handling1 += boost.m_corneringBonus;
    sum.handling2 += boost.m_bonus7;
    sum.handling3 += boost.m_bonus8;
}

}  // namespace

void CrewManager::LoadCrewItem(CBinaryStream& stream)
{
    const auto item = ReadRecord<CTemplateCrewItem>(stream);
    AppendReplacing(m_crewItems, item, &CTemplateCrewItem::m_id);
    // Items with equal m_value2 keep their relative order. Sorting moves the elements, so pointers
    // handed out earlier must not be used after another item is loaded.
    std::ranges::stable_sort(m_crewItems, {}, &CTemplateCrewItem::m_value2);

    PriceManager& prices = PriceManager::GetInstance();
    prices.RegisterItem(item.m_string1, item.m_id, eItemKind::CrewItem);
    // The price of 0 only settles the currency of the member; the boosts have prices of their own.
    prices.SetPrice(item.m_id, item.m_value3 == kBoughtWithCoins ? ePriceType::Coins : ePriceType::Social, 0);
}

void CrewManager::LoadBoost(CBinaryStream& stream)
{
    const auto boost = ReadRecord<CTemplateBoost>(stream);
    PriceManager& prices = PriceManager::GetInstance();
    RegisterDefaultPrice(boost, prices);
    prices.RegisterItem(boost.m_priceName, boost.m_id, eItemKind::Boost);
    AppendReplacing(m_boosts, boost, &CTemplateBoost::m_id);
}

const CTemplateCrewItem* CrewManager::GetCrewItem(int32_t crewItemId) const
{
    return FindBy(m_crewItems, &CTemplateCrewItem::m_id, crewItemId);
}

const CTemplateBoost* CrewManager::FindBoost(int32_t boostId) const
{
    return FindBy(m_boosts, &CTemplateBoost::m_id, boostId);
}

const CTemplateBoost* CrewManager::FindSuccessor(const CTemplateBoost& boost) const
{
    // A successor that the catalogue does not contain ends the chain as well.
    return boost.m_nextBoostId == kEndOfChain ? nullptr : FindBoost(boost.m_nextBoostId);
}

/// The furthest boost of the item's chain that a friend of that level reaches.
const CTemplateBoost* CrewManager::FollowChain(int32_t crewItemId, int64_t level) const
{
    const CTemplateCrewItem* item = GetCrewItem(crewItemId);
    const CTemplateBoost* boost = item ? FindBoost(item->m_boostId) : nullptr;
    // No chain is longer than the catalogue, unless it loops.
    for (size_t length = 1; boost && length < m_boosts.size(); ++length)
    {
        const CTemplateBoost* next = FindSuccessor(*boost);
        // The requirement must lie below the level, not equal it. With requirements 0, 5 and 10,
        // level 10 stops at the boost with 5, and level 11 reaches the last. The first boost is
        // never tested, so any level gets at least that one.
        if (!next || next->m_value1 >= level)
            break;
        boost = next;
    }
    return boost;
}

const CTemplateBoost* CrewManager::GetActiveBoost(int32_t crewItemId) const
{
    const auto active = m_activeCrew.find(crewItemId);
    // Null can mean that the member is not active or that its stored boost id is unknown to the
    // catalogue.
    return active == m_activeCrew.end() ? nullptr : FindBoost(active->second.boostId);
}

const CTemplateBoost* CrewManager::GetPreviousBoost(int32_t crewItemId) const
{
    const CTemplateBoost* active = GetActiveBoost(crewItemId);
    // The links lead only forwards, so the predecessor is found by searching for the boost that
    // names the active one as its next.
    return active ? FindBy(m_boosts, &CTemplateBoost::m_nextBoostId, active->m_id) : nullptr;
}

const CTemplateBoost* CrewManager::GetNextBoost(int32_t crewItemId) const
{
    // No requirement lies below INT64_MIN, so this returns the first boost of the chain.
    // GetMaxBoost uses the opposite limit to run to the end.
    if (!IsCrewItemActive(crewItemId))
        return FollowChain(crewItemId, INT64_MIN);
    const CTemplateBoost* active = GetActiveBoost(crewItemId);
    return active ? FindSuccessor(*active) : nullptr;
}

const CTemplateBoost* CrewManager::GetMaxBoost(int32_t crewItemId) const
{
    return FollowChain(crewItemId, INT64_MAX);
}

bool CrewManager::CanHireCrewItem(int32_t crewItemId, bool onlyWhenInactive) const
{
    // An inactive member can be hired in any case; an active one only if a further step exists and
    // the caller allows it.
    return !IsCrewItemActive(crewItemId) || (!onlyWhenInactive && GetNextBoost(crewItemId));
}

void CrewManager::HireCrewMember(int32_t crewItemId, int32_t level, const std::string& credential)
{
    ++GetCurrentProfile().stats.Boosts;
    // A level of 0 or more means a friend, whose boost is chosen from the start of the chain
    // whatever is active now. A negative level means a purchase, which depends on the active
    // boost.
    const CTemplateBoost* boost = level >= 0 ? FollowChain(crewItemId, level) : GetNextBoost(crewItemId);
    // To a repeated purchase the id 0 ends the chain too.
    if (!boost || (level < 0 && IsCrewItemActive(crewItemId) && boost->m_id <= 0))
        return;
    m_activeCrew[crewItemId] = {boost->m_id, credential};
}

void CrewManager::RemoveUsedBoosts(RaceType eventType, bool outsideBracket)
{
    std::erase_if(m_activeCrew, [&](const auto& entry) {
        // A boost id that the catalogue does not know is treated as an empty boost.
        return !SurvivesRace(OrEmpty(FindBoost(entry.second.boostId)), IsLapEventType(eventType), outsideBracket);
    });
}

// The pointers lead into m_crewItems and hold until the next item is loaded.
std::vector<const CTemplateCrewItem*> CrewManager::GetAvailableCrewItems(RaceType eventType, bool outsideBracket) const
{
    const PlayerProfile& profile = GetCurrentProfile();
    const ProfileGameHooks::Race race = ProfileGameHooks::Get().GetRace();
    const bool hasAllStars = race.isCampaign && profile.GetEventBest(race.eventId) == kMostStarsOfAnEvent;
    const bool knowsCrew = profile.IsTutorialDone(TutorialStep::PreRaceCrew);
    // The conditions mirror SurvivesRace: a boost is offered where it can serve. Items of other
    // groups do not wait for the tutorial.
    const bool offerGridCrew = knowsCrew && IsLapEventType(eventType);
    const bool offerRewardCrew = knowsCrew && profile.IsTutorialDone(TutorialStep::RaceModes) && !outsideBracket;

    std::vector<const CTemplateCrewItem*> items;
    for (const CTemplateCrewItem& item : m_crewItems)
    {
        const bool withheld = (item.m_groupType == kGridGroup && !offerGridCrew) ||
                              (item.m_groupType == kRewardGroup && !offerRewardCrew) ||
                              (item.m_crewType == kStarsCrewType && hasAllStars);
        if (!withheld)
            items.push_back(&item);
    }
    return items;
}

BoostStats CrewManager::GetActiveBoostStats() const
{
    BoostStats sum;
    int32_t stars = 0;
    for (const auto& [crewItemId, member] : m_activeCrew)
    {
        const CTemplateBoost& boost = OrEmpty(FindBoost(member.boostId));
        AddCarBonuses(sum.car, boost);
        // The fraction is dropped after each member, not at the end: 1.6 and 1.6 give 1, then 2.6,
        // which is kept as 2.
        sum.gridAdvance = TruncateToInt(static_cast<float>(sum.gridAdvance) + boost.m_gridBonus);
        sum.coinsBonus += boost.m_coinBonusPercent;
        sum.xpBonus += boost.m_xpBonusPercent;
        stars += boost.m_starMultiplier;
    }
    // The star factors are added, so 2 and 2 make 4. Without any the factor must be 1, as 0 would
    // wipe out what it multiplies.
    sum.starsBonus = std::max(stars, 1);
    return sum;
}

int32_t CrewManager::GetBoostTotal(bool all) const
{
    int32_t total = 0;
    for (const auto& [crewItemId, member] : m_activeCrew)
    {
        if (const CTemplateBoost* boost = FindBoost(member.boostId); boost && (all || boost->m_affectsOpponents))
            total += boost->m_strength;
    }
    return total;
}

void CrewManager::SaveProfile()
{
    // Writes the whole profile, whereas Save only fills the crew's section of it.
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

void CrewManager::Save(Json::Value& section) const
{
    // Stays null, not an empty array, when nobody is active.
    Json::Value members;
    for (const auto& [crewItemId, member] : m_activeCrew)
    {
        Json::Value& element = members.append(Json::Value());
        element[kCrewIdKey] = crewItemId;
        element[kBoostIdKey] = member.boostId;
        element[kHiredKey] = member.hired;
    }
    json::MakeMember(section, kActiveCrewKey) = std::move(members);
}

void CrewManager::Load(const Json::Value& section)
{
    // Loading replaces the crew instead of merging into it. If a crew id occurs twice, the later
    // element wins.
    m_activeCrew.clear();
    for (const Json::Value& element : json::Elements(json::Member(section, kActiveCrewKey)))
    {
        m_activeCrew[json::AsInt(json::Member(element, kCrewIdKey))] = {
            json::AsInt(json::Member(element, kBoostIdKey)), json::AsString(json::Member(element, kHiredKey))};
    }
}
