/*
 * Fills the career records, from races and championships to player levels and achievements, and
 * tells whether a bracket names a car. The CContainer types are elements of the lists in larger
 * records, so a change to one changes the payload of its owner too. Records refer to one another
 * by plain ids that loading does not resolve, so these methods do not need them in a particular
 * order.
 */
#include "Data/Components/CareerComponents.h"

#include "Data/CBinaryStream.h"
#include "Data/KeyedList.h"

void CContainerPlacementCoinRewards::Load(CBinaryStream& stream)
{
    stream.Read(m_value);
}

void CContainerPlacementXPRewards::Load(CBinaryStream& stream)
{
    stream.Read(m_value);
}

void CComponentRaceEvent::Load(CBinaryStream& stream)
{
    // The two reward lists sit inside the payload, so where m_flag1 and the later fields begin
    // depends on their lengths. A reward's index is the finishing place less one: with 500, 300
    // and 100 stored, second place is index 1 and gets 300.
    stream.Read(m_cupName, m_position, m_id, m_bracketId, m_nameTextId, m_raceName, m_trackId, m_laps, m_opponents,
                m_eventType, m_coinRewards, m_xpRewards, m_flag1, m_flag2, m_startPosition, m_targetTime1,
                m_targetTime2, m_targetTime3, m_raceValue, m_opponentLevel, m_opponentFactorFirst, m_opponentFactorLast,
                m_catchUpScale, m_catchUpLimit, m_aiSpeedFactor, m_catchUpPosition);
}

void CComponentRaceTutorial::Load(CBinaryStream& stream)
{
    stream.Read(m_value);
}

void CContainerRewardedCashOnProgress::Load(CBinaryStream& stream)
{
    stream.Read(m_progressPercent, m_cash, m_coins);
}

void CContainerEvent::Load(CBinaryStream& stream)
{
    stream.Read(m_eventId);
}

void CContainerEvent_::Load(CBinaryStream& stream)
{
    // Same layout as CContainerEvent but a separate type: that one is listed by championships,
    // this one by the phases of a time-limited event.
    stream.Read(m_eventId);
}

void CComponentChampionship::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_name, m_logo, m_nameTextId, m_isCup, m_value1, m_value2, m_value3, m_value4, m_value5, m_value6,
                m_carId, m_order, m_value7, m_progressRewards, m_events, m_bracketUnlockMinPrice, m_bracketUnlockPrice,
                m_value8);
}

void CContainerCarIDFilters::Load(CBinaryStream& stream)
{
    stream.Read(m_carId);
}

void CComponentBracket::Load(CBinaryStream& stream)
{
    stream.Read(m_requiredStars, m_id, m_nameTextId, m_carIds, m_tier, m_logo, m_itemId);
}

bool CComponentBracket::ListsCar(int carId) const
{
    // An empty list gives false for every car, which does not shut the car out, as m_tier then
    // decides. With cars 12 and 40 listed, 40 gives true and 7 gives false.
    return FindBy(m_carIds, &CContainerCarIDFilters::m_carId, carId) != nullptr;
}

void CComponentCup::Load(CBinaryStream& stream)
{
    stream.Read(m_value1, m_value2);
}

void CComponentTierInfo::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_value1, m_upgradePriceFactor, m_upgradeTimeFactor, m_priceFactor2, m_repairValue,
                m_statsFactor);
}

void CComponentExperience::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_level, m_xp, m_reward, m_minutes);
}

void CContainerEventGroups::Load(CBinaryStream& stream)
{
    stream.Read(m_titleTextId, m_bonus, m_events);
}

void CComponentTimeLimitedEvent::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_carId, m_carDiscount, m_cashPrizeStars, m_cashPrize, m_coinPrizeStars, m_coinPrize, m_value2,
                m_prizeCar, m_groups, m_itemId);
}

void CComponentRaceReward::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_slot, m_textId, m_coins, m_xp);
}

void CComponentAchievement::Load(CBinaryStream& stream)
{
    stream.Read(m_shopObjectId, m_id, m_titleTextId, m_textTextId, m_iconLabel, m_cashReward, m_label);
}

void CComponentDailyRaceComponent::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_value1, m_name, m_value2, m_value3, m_value4, m_value5, m_value6, m_value7);
}
