/*
 * Keeps the catalogue of items with their default prices and replaces the server's prices whenever
 * a new document arrives. OnPricesReceived only stores the document; Update later takes it out and
 * parses it into prices, a promoted car and the promotion's text and end. The mutex covers the
 * waiting document and its time of arrival, which are all that the two paths share. Items must be
 * registered before parsing, because prices of unknown names are dropped.
 */
#include "Profile/Economy/PriceManager.h"

#include "App/Core/SharedKeys.h"
#include "Data/CarManager.h"
#include "Online/COnlineManager.h"
#include "Profile/Events/DateTime.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileHooks.h"
#include "Profile/Saturate.h"
#include "cvwebtools/Json.h"

#include <utility>

namespace json = cvwebtools::json;

namespace
{

/// By `ePriceType`.
constexpr std::array<std::string_view, 4> kCurrencyNames = {SharedKeys::Prices::kCoins, SharedKeys::Prices::kCash,
                                                            SharedKeys::Prices::kPercent, SharedKeys::Prices::kSocial};
/// By `eItemKind`. A car's category ends in a number that follows from its tier.
constexpr std::array<std::string_view, 7> kCategoryNames = {"car_tier", "upgrade",   "mechanic",  "boost",
                                                            "crewItem", "misc_item", "hiden_item"};

/// One entry of a billing method's "price" or "replaced_price" list.
struct Amount
{
    std::string currency;
    float value = 0.0f;
};

// Only the first entry of the list counts. A missing list leaves the currency empty, which
// ParsePrice takes as "no replaced price".
Amount ReadFirstAmount(const Json::Value& amounts)
{
    const Json::Value& first = json::Element(amounts, 0);
    return {json::AsString(json::Member(first, SharedKeys::Prices::kCurrency)),
            json::AsFloat(json::Member(first, SharedKeys::Prices::kPrice))};
}

}  // namespace

PriceManager::PriceKey::PriceKey(int32_t itemId, ePriceType priceType)
    : id(static_cast<uint32_t>(itemId)), type(static_cast<uint32_t>(priceType))
{
}

PriceManager::PriceManager(int32_t refreshSeconds) : m_refreshInterval(refreshSeconds) {}

std::optional<ePriceType> PriceManager::FindPriceType(std::string_view currency)
{
    const auto found = std::ranges::find(kCurrencyNames, currency);
    if (found == kCurrencyNames.end())
        return std::nullopt;
    // The position in kCurrencyNames is the enum value, so the table must keep the order of
    // `ePriceType`.
    return static_cast<ePriceType>(found - kCurrencyNames.begin());
}

bool PriceManager::IsCategoryOf(std::string_view category, eItemKind kind)
{
    // Looks for a part of the text, since a car's category carries a number: "car_tier2" still
    // matches "car_tier". The kind must be one of those in the table.
    return category.find(kCategoryNames[static_cast<size_t>(kind)]) != category.npos;
}

void PriceManager::RegisterItem(const std::string& name, int32_t id, eItemKind kind, int32_t tier, bool consumable,
                                bool direct)
{
    // The first registration of a name wins; a repeated one changes neither the id nor the
    // catalogue.
    if (name.empty() || !m_itemIds.try_emplace(name, id).second)
        return;

    Json::Value& entry = m_catalogue.append(Json::Value());
    entry["id"] = name;
    entry["consumable"] = consumable;
    if (direct)
        entry["delivery"] = "direct";
    // A car of tier 3 gets "car_tier2". A kind beyond the table leaves the entry without a
    // category.
    if (const auto index = static_cast<size_t>(kind); index < kCategoryNames.size())
        entry[SharedKeys::Prices::kCategory] =
            std::string(kCategoryNames[index]) + (kind == eItemKind::Car ? std::to_string(tier - 1) : "");
}

void PriceManager::SetPrice(int32_t id, ePriceType type, int32_t value)
{
    // Price and base price start equal, which means no discount. As insert keeps an existing
    // entry, a second default for the same id and type is ignored.
    m_defaultPrices.insert({{id, type}, {value, value}});
}

void PriceManager::SetUpgradePrice(int32_t id, ePriceType type, float value)
{
    m_defaultUpgradePrices.insert({{id, type}, {value, value}});
}

std::string PriceManager::GetCategory(std::string_view name) const
{
    for (const Json::Value& entry : m_catalogue)
    {
        if (json::AsString(entry["id"]) == name)
            return json::AsString(entry[SharedKeys::Prices::kCategory]);
    }
    return "unknown";
}

int32_t PriceManager::GetIdForName(std::string_view name) const
{
    const auto found = m_itemIds.find(name);
    return found == m_itemIds.end() ? -1 : found->second;
}

std::string PriceManager::GetNameForId(int32_t id) const
{
    // The map is keyed by name, so this walks through it; if several names share the id, the first
    // one met is returned.
    const auto found = std::ranges::find_if(m_itemIds, [id](const auto& item) { return item.second == id; });
    return found == m_itemIds.end() ? std::string() : found->first;
}

void PriceManager::OnPricesReceived(const Json::Value& document)
{
    const std::scoped_lock lock(m_priceMutex);
    // A document that has not been parsed yet is replaced, so only the latest one takes effect.
    m_priceDocument = document;
    m_receivedAt = COnlineManager::GetInstance().getServerTime();
}

void PriceManager::Update()
{
    COnlineManager& online = COnlineManager::GetInstance();
    const uint32_t now = online.getServerTime();
    if (m_promotionEnd != 0 && m_promotionEnd < now)
        online.pruneExpiredConfigs();

    // Comes before the parsing, which may promote the event's car.
    FollowTimeLimitedEvent();
    if (TakeRefreshDue(now))
        online.refreshConfig();
    if (PollPriceListRequest())
        return;
    // Until the catalogue is ready the document stays stored, as its items could not be matched to
    // ids yet.
    if (m_catalogueReady)
        ParseReceivedDocument();
    // The exchange is evaluated last, so the flag is set only when the downloads can really start,
    // and they start once.
    if (m_hasParsedDocument && m_packIcons && !std::exchange(m_iconDownloadsStarted, true))
        DownloadNextPackIcon();
}

void PriceManager::FollowTimeLimitedEvent()
{
    const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
    if (!events)
        return;
    const CComponentTimeLimitedEvent* event =
        events->HasCurrentEvent() ? events->FindEvent(events->GetCurrentEventId()) : nullptr;
    m_eventCar = event ? event->m_carId : -1;
    m_eventRebate = event ? event->m_carDiscount : 0;
}

bool PriceManager::TakeRefreshDue(uint32_t now)
{
    const std::scoped_lock lock(m_priceMutex);
    // With an interval of 300 and an arrival at 1000, a clock at 1300 is not due and one at 1301
    // is.
    if (m_receivedAt == 0 || now - m_receivedAt <= static_cast<uint32_t>(m_refreshInterval))
        return false;
    // Zero means that no refresh is due, so the request is made once and not on each update until
    // another document arrives.
    m_receivedAt = 0;
    return true;
}

void PriceManager::ParseReceivedDocument()
{
    std::optional<Json::Value> document;
    {
        // The lock is held just for the swap, so a new document can be stored while this one is
        // parsed. The swap also empties the slot, which keeps a document from being parsed twice.
        const std::scoped_lock lock(m_priceMutex);
        document.swap(m_priceDocument);
    }
    if (!document)
        return;

    ParsePrices(json::Member(*document, SharedKeys::Config::kPrices));
    ParsePromotion(json::Member(*document, SharedKeys::Config::kPromotion));
    m_hasParsedDocument = true;
    ProfileMenuHooks::Get().OnCarSwitch();
    if (m_listener)
        m_listener(kPricesChanged, 1);
}

void PriceManager::ParsePrices(const Json::Value& prices)
{
    // A missing list goes on and clears the server's prices, while a value of another kind leaves
    // the earlier ones in place.
    if (!prices.isArray() && !prices.isNull())
        return;

    m_promotionCar = PromotionCar();
    m_serverPrices.clear();
    m_serverUpgradePrices.clear();
    for (const Json::Value& element : prices)
        ParsePrice(element);
    // The event's car is only a fallback: a discounted car found in the list goes first, so this
    // has to follow the loop.
    if (m_promotionCar.id == -1 && m_eventCar != -1)
        PromoteEventCar();
    SortCoinPacks();
}

void PriceManager::ParsePrice(const Json::Value& element)
{
    const auto item = m_itemIds.find(json::AsString(json::Member(element, SharedKeys::Prices::kItem)));
    const Json::Value& billing = json::Element(json::Member(element, "billing_methods"), 0);
    if (item == m_itemIds.end() || json::ArraySize(json::Member(billing, SharedKeys::Prices::kPrice)) == 0)
        return;

    const Amount price = ReadFirstAmount(json::Member(billing, SharedKeys::Prices::kPrice));
    const Amount replaced = ReadFirstAmount(json::Member(billing, SharedKeys::Prices::kReplacedPrice));
    // Amounts in different currencies cannot be compared, so the whole element is dropped.
    if (!replaced.currency.empty() && replaced.currency != price.currency)
        return;

    const auto& [name, id] = *item;
    const std::string category = GetCategory(name);
    const ePriceType type = FindPriceType(price.currency).value_or(ePriceType::Coins);
    // A price of 80 replacing 100 has a base of 100. A price of 100 replacing 80 also has a base
    // of 100 and thus no discount, so the base is never below the price.
    const float base = replaced.value == 0.0f ? price.value : std::max(price.value, replaced.value);
    // Upgrade prices keep their fractions; the others are held as whole numbers.
    if (IsCategoryOf(category, eItemKind::Upgrade))
        m_serverUpgradePrices.insert({{id, type}, {price.value, base}});
    else
        m_serverPrices.insert({{id, type}, {TruncateToInt(price.value), TruncateToInt(base)}});

    const bool isDiscountedCar = price.value < base && IsCategoryOf(category, eItemKind::Car);
    // The discounted car with the highest base price is promoted, however small its discount: of
    // 500, 800 and 800, the first 800 stays.
    if (isDiscountedCar && (m_promotionCar.id == -1 || base > static_cast<float>(m_promotionCar.basePrice)))
        m_promotionCar = {id, type, TruncateToInt(price.value), TruncateToInt(base)};
}

void PriceManager::PromoteEventCar()
{
    const int32_t id = m_eventCar;
    const ePriceType type = CarManager::GetInstance().FindCar(id).m_priceType;
    m_promotionCar = {id, type, GetPrice(id, type), GetBasePrice(id, type)};
}

void PriceManager::ParsePromotion(const Json::Value& promotion)
{
    m_promotionDescription = json::AsString(json::Member(promotion, SharedKeys::Prices::kDescription));
    // Update compares this with the server's time, and there 0 stands for no end.
    m_promotionEnd = ParseDateTime(json::AsString(json::Member(promotion, SharedKeys::Prices::kEndDate)));
}
