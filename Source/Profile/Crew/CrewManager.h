#pragma once

#include "Data/CarManager.h"

#include <json/forwards.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// One member of the active crew.
struct BoostItemStruct
{
    int32_t boostId = -1;
    std::string hired;  ///< The credential of the friend; empty when the member was bought
};

/// The bonuses of the active crew, summed. All but the last are percentages.
struct BoostStats
{
    UpgradeStats car;
    int32_t gridAdvance = 0;  ///< Of the field
    float coinsBonus = 0.0f;
    float xpBonus = 0.0f;
    int32_t starsBonus = 1;  ///< A factor, at least 1
};

/// The crew members on offer, the chains of boosts that they bring, and the crew hired for the next race.
/// Look-ups that find nothing return null.
class CrewManager
{
public:
    /// The level to pass when a member is bought, as opposed to hired through a friend.
    static constexpr int32_t kBought = -1;

    void LoadCrewItem(CBinaryStream& stream);
    void LoadBoost(CBinaryStream& stream);

    const CTemplateCrewItem* GetCrewItem(int32_t crewItemId) const;
    const CTemplateBoost* FindBoost(int32_t boostId) const;
    /// The items to offer before a race of that type, in menu order.
    std::vector<const CTemplateCrewItem*> GetAvailableCrewItems(RaceType eventType, bool outsideBracket) const;

    const std::map<int32_t, BoostItemStruct>& GetActiveCrew() const { return m_activeCrew; }
    bool IsCrewItemActive(int32_t crewItemId) const { return m_activeCrew.contains(crewItemId); }
    const CTemplateBoost* GetActiveBoost(int32_t crewItemId) const;
    const CTemplateBoost* GetPreviousBoost(int32_t crewItemId) const;
    /// What buying the item would bring.
    const CTemplateBoost* GetNextBoost(int32_t crewItemId) const;
    const CTemplateBoost* GetMaxBoost(int32_t crewItemId) const;

    bool CanHireCrewItem(int32_t crewItemId, bool onlyWhenInactive) const;
    /// A friend brings the best boost that their level allows; a purchase moves one step along the chain.
    void HireCrewMember(int32_t crewItemId, int32_t level, const std::string& credential);
    /// After a race: only the boosts that could not serve in it remain.
    void RemoveUsedBoosts(RaceType eventType, bool outsideBracket);

    BoostStats GetActiveBoostStats() const;
    float GetCoinsBonusPercent() const { return GetActiveBoostStats().coinsBonus; }
    float GetXPBonusPercent() const { return GetActiveBoostStats().xpBonus; }
    int32_t GetStarsBonus() const { return GetActiveBoostStats().starsBonus; }
    /// The summed strength of all active boosts, or only of those that weaken the opponents.
    int32_t GetBoostTotal(bool all) const;

    static void SaveProfile();
    void Save(Json::Value& section) const;
    void Load(const Json::Value& section);

private:
    const CTemplateBoost* FindSuccessor(const CTemplateBoost& boost) const;
    const CTemplateBoost* FollowChain(int32_t crewItemId, int64_t level) const;

    std::vector<CTemplateCrewItem> m_crewItems;  ///< In menu order
    std::vector<CTemplateBoost> m_boosts;
    std::map<int32_t, BoostItemStruct> m_activeCrew;  ///< By crew-item id
};
