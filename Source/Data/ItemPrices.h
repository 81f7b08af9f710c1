#pragma once

#include "Data/Components/EconomyComponents.h"
#include "Profile/Economy/PriceManager.h"

/// The whole-number price that a cost's own price type selects; 0 for a type that has none.
inline int GetDefaultPrice(const CComponentCost& cost)
{
    switch (cost.m_priceType)
    {
    case ePriceType::Coins: return cost.m_price0;
    case ePriceType::Cash: return cost.m_price1;
    case ePriceType::Percent: return static_cast<int>(cost.m_priceFloat);
    default: return 0;
    }
}

/// Gives the price manager an item's default price and its name in the server's price list.
inline void RegisterItemPrice(int id, const CComponentCost& cost, eItemKind kind, int tier = -1)
{
    PriceManager& prices = PriceManager::GetInstance();
    prices.SetPrice(id, cost.m_priceType, GetDefaultPrice(cost));
    prices.RegisterItem(cost.m_priceName, id, kind, tier);
}
