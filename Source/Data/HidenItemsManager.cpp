/*
 * Keeps tuning values as priced items: loading stores each record and registers its default price,
 * and a lookup by key then asks the price manager for the current value and holds it within the
 * record's bounds.
 */
#include "Data/HidenItemsManager.h"

#include "Data/ItemPrices.h"
#include "Data/KeyedList.h"

void HidenItemsManager::Load(CBinaryStream& stream)
{
    auto item = ReadRecord<CTemplateHidenItem>(stream);
    // Must come before the item is moved into the list, as its name and other contents cannot be
    // relied on afterwards.
    RegisterItemPrice(item.m_id, item, eItemKind::HidenItem);
    AppendReplacing(m_items, std::move(item), &CTemplateHidenItem::m_id);
}

const CTemplateHidenItem& HidenItemsManager::GetItem(HidenItem key) const
{
    return OrEmpty(FindBy(m_items, &CTemplateHidenItem::m_key, static_cast<int>(key)));
}

// An unknown key gives an empty item whose bounds are both 0, so the result is 0 whatever the
// price manager returns.
int HidenItemsManager::GetItemPrice(HidenItem key) const
{
    const PriceManager& prices = PriceManager::GetInstance();
    const CTemplateHidenItem& item = GetItem(key);
    const int price = prices.GetPrice(item.m_id, prices.GetPriceType(item.m_id));
    // Not std::clamp: the data may have the bounds the wrong way round.
    return std::min(std::max(price, item.m_minPrice), item.m_maxPrice);
}
