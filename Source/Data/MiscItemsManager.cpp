/*
 * Keeps the one-off purchases read from the data stream and answers price questions about them.
 * Load() registers each record's price before storing it. The price getters turn a key into the
 * item's id and ask PriceManager with that id, so a price changed there shows without touching the
 * stored record.
 */
#include "Data/MiscItemsManager.h"

#include "Data/ItemPrices.h"
#include "Data/KeyedList.h"

void MiscItemsManager::Load(CBinaryStream& stream)
{
    auto item = ReadRecord<CTemplateMiscItem>(stream);
    // Has to come before the append, which moves the item's contents away.
    RegisterItemPrice(item.m_id, item, eItemKind::MiscItem);
    AppendReplacing(m_items, std::move(item), &CTemplateMiscItem::m_id);
}

const CTemplateMiscItem& MiscItemsManager::GetItem(MiscItem key) const
{
    return OrEmpty(FindBy(m_items, &CTemplateMiscItem::m_key, static_cast<int>(key)));
}

ePriceType MiscItemsManager::GetItemPriceType(MiscItem key) const
{
    const ePriceType type = PriceManager::GetInstance().GetPriceType(GetItem(key).m_id);
    // A challenge is priced in percent of a computed fee, which is paid in coins.
    return key == MiscItem::Challenge && type != ePriceType::Cash ? ePriceType::Coins : type;
}

int MiscItemsManager::GetItemPrice(MiscItem key) const
{
    const PriceManager& prices = PriceManager::GetInstance();
    const int id = GetItem(key).m_id;
    return prices.GetPrice(id, prices.GetPriceType(id));
}

int MiscItemsManager::GetItemPreviousPrice(MiscItem key) const
{
    const PriceManager& prices = PriceManager::GetInstance();
    const int id = GetItem(key).m_id;
    return prices.GetBasePrice(id, prices.GetPriceType(id));
}
