/*
 * Fills the car records from the stream. Each Load is a single Read whose argument order is the
 * stored layout: exchanging two arguments of the same type still compiles but swaps their values,
 * while leaving one out shifts everything read after it.
 */
#include "Data/Components/CarComponents.h"

#include "Data/CBinaryStream.h"

void CComponentCarInfo::Load(CBinaryStream& stream)
{
    // The upgraded ratings repeat the order of the bought ones: brakes, acceleration, handling,
    // top speed.
    stream.Read(m_id, m_sortKey, m_modelTextId, m_brandId, m_brandTextId, m_modelName, m_altModelName, m_year, m_value1,
                m_string1, m_string2, m_value2, m_brakes, m_acceleration, m_handling, m_topSpeed, m_brakesMax,
                m_accelerationMax, m_handlingMax, m_topSpeedMax, m_hp, m_maxHp, m_visualTopSpeed, m_visualAccTo100,
                m_visualBrakingDistance, m_visualCornering, m_value3, m_tier, m_drivetrain, m_basePower, m_float1,
                m_float2, m_float3, m_refCarId, m_weight, m_nitroFlameScale, m_itemId);
}

void CContainerColor::Load(CBinaryStream& stream)
{
    stream.Read(m_body, m_color2, m_color3);
}

void CComponentCarColors::Load(CBinaryStream& stream)
{
    stream.Read(m_colors);
}

void CComponentUpgradeComponent::Load(CBinaryStream& stream)
{
    stream.Read(m_id, m_upgradeType, m_tier, m_stage, m_baseTime, m_float1, m_value1, m_value2, m_value3, m_value4,
                m_value5, m_value6, m_value7, m_value8, m_value9, m_powerPercent, m_value10, m_value11, m_value12,
                m_nameTextId, m_value13, m_float2, m_value14);
}
