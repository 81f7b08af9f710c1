#pragma once

#include "Data/Components/ByteColor.h"
#include "Data/Components/CComponent.h"
#include "Data/GameEnums.h"

#include <string>
#include <vector>

struct CComponentCarInfo : DataComponent<CComponentCarInfo, HashTypeName("CarInfo")>
{
    int m_id = 0;
    int m_sortKey = 0;  ///< Orders the car list.
    int m_modelTextId = 0;
    int m_brandId = 0;
    int m_brandTextId = 0;
    std::string m_modelName;     ///< Base name of the car's files.
    std::string m_altModelName;  ///< The same for its race mod; empty when it has none.
    int m_year = 0;
    int m_value1 = 0;       ///< The kind of engine sound, 0 to 21.
    std::string m_string1;  ///< Sound event of the car in the menus.
    std::string m_string2;  ///< A second sound event of the car in the menus.
    int m_value2 = 0;
    int m_brakes = 0;  ///< The four ratings, as bought.
    int m_acceleration = 0;
    int m_handling = 0;
    int m_topSpeed = 0;
    int m_brakesMax = 0;  ///< The same, fully upgraded.
    int m_accelerationMax = 0;
    int m_handlingMax = 0;
    int m_topSpeedMax = 0;
    int m_hp = 0;
    int m_maxHp = 0;
    int m_visualTopSpeed = 0;       ///< km/h; this and the next three are only shown.
    float m_visualAccTo100 = 0.0f;  ///< s
    float m_visualBrakingDistance = 0.0f;
    float m_visualCornering = 0.0f;
    int m_value3 = 0;
    int m_tier = 0;  ///< 0 to 7.
    Drivetrain m_drivetrain = Drivetrain::Any;
    int m_basePower = 0;  ///< The power rating in the lowest tiers.
    float m_float1 = 0.0f;
    float m_float2 = 0.0f;
    float m_float3 = 0.0f;
    int m_refCarId = 0;  ///< The car whose index and drivetrain it borrows.
    int m_weight = 0;
    float m_nitroFlameScale = 0.0f;  ///< No flame at 0.2 or less.
    int m_itemId = 0;                ///< In purchase tracking.

    void Load(CBinaryStream& stream) override;
};

/// One paint of a car.
struct CContainerColor
{
    ByteColor m_body;
    ByteColor m_color2;
    ByteColor m_color3;

    void Load(CBinaryStream& stream);
};

struct CComponentCarColors : DataComponent<CComponentCarColors, HashTypeName("CarColors")>
{
    std::vector<CContainerColor> m_colors;

    void Load(CBinaryStream& stream) override;
};

/// One stage of one car part. The bonuses are in percent.
struct CComponentUpgradeComponent : DataComponent<CComponentUpgradeComponent, HashTypeName("UpgradeComponent")>
{
    int m_id = 0;
    UpgradeType m_upgradeType = UpgradeType::Engine;
    int m_tier = 0;  ///< The tier that a race mod is for.
    int m_stage = 0;
    int m_baseTime = 0;  ///< s, before the tier's factor.
    float m_float1 = 0.0f;
    int m_value1 = 0;  ///< Acceleration, shown as the time to 100 km/h.
    int m_value2 = 0;  ///< Top speed.
    int m_value3 = 0;  ///< Braking, shown as the braking distance.
    int m_value4 = 0;  ///< Grip, shown as cornering.
    int m_value5 = 0;  ///< Taken off the body's inertia.
    int m_value6 = 0;  ///< Handling.
    int m_value7 = 0;  ///< Handling.
    int m_value8 = 0;  ///< Handling.
    int m_value9 = 0;
    int m_powerPercent = 0;  ///< Of the way from the car's base power to its full power.
    int m_value10 = 0;
    int m_value11 = 0;
    int m_value12 = 0;
    int m_nameTextId = 0;
    int m_value13 = 0;  ///< The text of the upgrade's promotion.
    float m_float2 = 0.0f;
    int m_value14 = 0;  ///< Its item id in purchase tracking.

    void Load(CBinaryStream& stream) override;
};
