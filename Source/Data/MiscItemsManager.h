#pragma once

#include "App/Core/LazySingleton.h"
#include "Data/Templates.h"

#include <vector>

enum class MiscItem : int
{
    CustomPaint = 1,
    Challenge = 2,
    Bot1 = 3,
    Bot2 = 4,
    Bot3 = 5,
    MissedEventGroup = 6,
    CreateTeam = 7,
};

/// The one-off purchases. Their prices come from the price manager, which may know newer ones.
class MiscItemsManager : public LazySingleton<MiscItemsManager>
{
public:
    /// Reads one record and registers its default price.
    void Load(CBinaryStream& stream);

    /// An empty item for an unknown key.
    const CTemplateMiscItem& GetItem(MiscItem key) const;
    ePriceType GetItemPriceType(MiscItem key) const;
    int GetItemPrice(MiscItem key) const;
    /// Before any discount.
    int GetItemPreviousPrice(MiscItem key) const;

private:
    std::vector<CTemplateMiscItem> m_items;
};
