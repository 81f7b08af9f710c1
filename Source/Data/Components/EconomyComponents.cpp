/*
 * Fills the records for prices, currency conversion, crew, boosts and mechanics, each in stored
 * order. A crew record names its first boost by id, and each boost names the next until -1, so the
 * chain can be followed only once the boosts are loaded.
 */
#include "Data/Components/EconomyComponents.h"

#include "Data/CBinaryStream.h"

void CComponentCost::Load(CBinaryStream& stream)
{
    // All three prices are stored whatever m_priceType says, so all are read and the choice is
    // left to the user of the record.
    stream.Read(m_price0, m_price1, m_priceFloat, m_priceType, m_priceName);
}

void CComponentBaseID::Load(CBinaryStream& stream)
{
    stream.Read(m_id);
}

void CComponentConversion::Load(CBinaryStream& stream)
{
    stream.Read(m_value, m_kind, m_a, m_b, m_c);
}

void CComponentMiscItem::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_key, m_value1);
}

void CComponentHidenItem::Load(CBinaryStream& stream)
{
    // The spelling "HidenItem" goes into the type hash; with another spelling, stored records
    // would no longer find this class.
    stream.Read(m_id, m_key, m_minPrice, m_maxPrice);
}

void CComponentCrewInfo::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_titleTextId, m_infoCashCoinsTextId, m_infoHireTextId, m_infoFinalTextId, m_value1, m_value2,
                m_value3, m_value4, m_crewType, m_boostId, m_background, m_flag, m_groupType, m_string1);
}

void CComponentBoostInfo::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_strength, m_affectsOpponents, m_value1, m_percent, m_priceFactor, m_nextBoostId,
                m_topSpeedBonus, m_accelerationBonus, m_brakingBonus, m_bonus4, m_bonus5, m_corneringBonus, m_bonus7,
                m_bonus8, m_gridBonus, m_bonus10, m_coinBonusPercent, m_xpBonusPercent, m_starMultiplier, m_value2);
}

void CComponentMechanicInfo::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_nameTextId, m_skill, m_float1, m_value1, m_picture, m_string1, m_value2, m_value3, m_value4);
}
