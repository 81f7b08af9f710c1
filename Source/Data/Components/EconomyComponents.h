#pragma once

#include "Data/Components/CComponent.h"
#include "Data/GameEnums.h"

#include <string>

/// The default price of the template it is part of.
struct CComponentCost : DataComponent<CComponentCost, HashTypeName("Cost")>
{
    int m_price0 = 0;                            ///< In coins.
    int m_price1 = 0;                            ///< In cash.
    float m_priceFloat = 0.0f;                   ///< In percent.
    ePriceType m_priceType = ePriceType::Coins;  ///< Which of the three holds.
    std::string m_priceName;                     ///< In the server's price list.

    void Load(CBinaryStream& stream) override;
};

struct CComponentBaseID : DataComponent<CComponentBaseID, HashTypeName("BaseID")>
{
    int m_id = 0;

    void Load(CBinaryStream& stream) override;
};

/// A curve by which one currency, or time, is priced in the other.
struct CComponentConversion : DataComponent<CComponentConversion, HashTypeName("Conversion")>
{
    int m_value = 0;
    int m_kind = 0;
    float m_a = 0.0f;
    float m_b = 0.0f;
    float m_c = 0.0f;

    void Load(CBinaryStream& stream) override;
};

struct CComponentMiscItem : DataComponent<CComponentMiscItem, HashTypeName("MiscItem")>
{
    int m_id = 0;   ///< Its price is registered under this.
    int m_key = 0;  ///< The game asks for it by this.
    int m_value1 = 0;

    void Load(CBinaryStream& stream) override;
};

/// A tuning value that the server can change through the price list.
struct CComponentHidenItem : DataComponent<CComponentHidenItem, HashTypeName("HidenItem")>
{
    int m_id = 0;
    int m_key = 0;
    int m_minPrice = 0;
    int m_maxPrice = 0;

    void Load(CBinaryStream& stream) override;
};

/// A crew member who can be hired for races.
struct CComponentCrewInfo : DataComponent<CComponentCrewInfo, HashTypeName("CrewInfo")>
{
    int m_id = 0;
    int m_titleTextId = 0;
    int m_infoCashCoinsTextId = 0;
    int m_infoHireTextId = 0;
    int m_infoFinalTextId = 0;
    int m_value1 = 0;
    int m_value2 = 0;  ///< Orders the catalogue, smallest first.
    int m_value3 = 0;  ///< 1: bought with currency; otherwise had only by hiring a friend.
    int m_value4 = 0;
    int m_crewType = 0;
    int m_boostId = 0;  ///< The first of its chain of boosts.
    std::string m_background;
    bool m_flag = false;
    int m_groupType = 0;
    std::string m_string1;  ///< In the server's price list.

    void Load(CBinaryStream& stream) override;
};

/// One level of a crew member's help. The bonuses are in percent.
struct CComponentBoostInfo : DataComponent<CComponentBoostInfo, HashTypeName("BoostInfo")>
{
    int m_id = 0;
    int m_strength = 0;
    bool m_affectsOpponents = false;  ///< Its strength lowers the race's difficulty.
    int m_value1 = 0;                 ///< A hired friend must be above it.
    int m_percent = 0;                ///< As the menus show it.
    int m_priceFactor = 0;            ///< Coins added to the price for each player level above 1.
    int m_nextBoostId = 0;            ///< -1 at the end of the chain.
    float m_topSpeedBonus = 0.0f;
    float m_accelerationBonus = 0.0f;
    float m_brakingBonus = 0.0f;
    float m_bonus4 = 0.0f;  ///< Grip.
    float m_bonus5 = 0.0f;  ///< Taken off the body's inertia.
    float m_corneringBonus = 0.0f;
    float m_bonus7 = 0.0f;     ///< Handling.
    float m_bonus8 = 0.0f;     ///< Handling.
    float m_gridBonus = 0.0f;  ///< Of the field.
    float m_bonus10 = 0.0f;    ///< Taken off impacts.
    float m_coinBonusPercent = 0.0f;
    float m_xpBonusPercent = 0.0f;
    int m_starMultiplier = 0;
    int m_value2 = 0;  ///< In purchase tracking.

    void Load(CBinaryStream& stream) override;
};

struct CComponentMechanicInfo : DataComponent<CComponentMechanicInfo, HashTypeName("MechanicInfo")>
{
    int m_id = 0;
    int m_nameTextId = 0;
    int m_skill = 0;
    float m_float1 = 0.0f;  ///< The fraction of a job's time that is saved.
    int m_value1 = 0;
    std::string m_picture;
    std::string m_string1;                    ///< In the server's price list.
    int m_value2 = 0;                         ///< Its price.
    ePriceType m_value3 = ePriceType::Coins;  ///< The currency of the price.
    int m_value4 = 0;                         ///< In purchase tracking.

    void Load(CBinaryStream& stream) override;
};
