#pragma once

#include "App/Core/LazySingleton.h"
#include "Data/Templates.h"

#include <vector>

/// All are percentages.
enum class HidenItem : int
{
    UpgradeSuggestionChance = 1,
    OpponentStrength = 2,
    UpgradeJobTime = 3,  ///< The share of a job's time that a cash upgrade pays for.
    UpgradeCashSurcharge = 4,
    UpgradeCashFactor = 5,
};

/// Tuning values that travel as prices, so that the server can change them.
class HidenItemsManager : public LazySingleton<HidenItemsManager>
{
public:
    /// Reads one record and registers its default value.
    void Load(CBinaryStream& stream);

    /// An empty item for an unknown key.
    const CTemplateHidenItem& GetItem(HidenItem key) const;
    /// The price manager's value, held within the item's bounds.
    int GetItemPrice(HidenItem key) const;

private:
    std::vector<CTemplateHidenItem> m_items;
};
