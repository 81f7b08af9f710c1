/*
 * Answers what things cost, what they are discounted by and what an amount is worth in the other
 * currency. Lookups try the server's table first and the defaults second, and -1 travels through
 * the results as "no price". Item prices are amounts, whereas upgrade prices are percentages of a
 * car's value, which the Compute methods turn into coins or cash. Conversion uses the curves
 * fitted in LoadConversion, so that must run before any conversion, except that server prices in
 * coins go through the coin packs when there are any.
 */
#include "Profile/Economy/PriceManager.h"

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/HidenItemsManager.h"
#include "Data/KeyedList.h"
#include "Data/MiscItemsManager.h"
#include "Online/COnlineManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Saturate.h"

namespace
{

constexpr int32_t kUnknownPrice = -1;
constexpr int32_t kCurrencyCurveKind = 1;
constexpr int32_t kSecondCurveKind = 2;
constexpr int64_t kUpgradePriceStep = 50;

constexpr int32_t kChallengePointsPerLevel = 35;
constexpr double kMaxChallengePoints = 6000.0;
constexpr float kProChallengeFactor = 3.0f;

/// The item's entry with the lowest price type, or null.
template <typename Table>
const typename Table::value_type* FindFirstEntry(const Table& table, int32_t id)
{
    // Keys sort by id and then by type, so the first key not below {id, Coins} is either the
    // item's own or that of a higher id, which the comparison of ids rejects.
    const auto first = table.lower_bound({id, ePriceType::Coins});
    return first != table.end() && first->first.id == static_cast<uint32_t>(id) ? &*first : nullptr;
}

// Any entry in the server's table decides the type, even if the defaults list a lower one. An item
// in neither table counts as priced in coins.
template <typename Table>
ePriceType FindFirstPriceType(const Table& server, const Table& defaults, int32_t id)
{
    for (const Table* table : {&server, &defaults})
    {
        if (const auto* entry = FindFirstEntry(*table, id))
            return static_cast<ePriceType>(entry->first.type);
    }
    return ePriceType::Coins;
}

// An unknown price is harmless here: base and price are both -1, so the part is 0 and so is the
// result.
int32_t PercentOf(int64_t part, int64_t whole)
{
    return whole == 0 ? 0 : ClampToInt(part * 100 / whole);
}

// Halves go up: 25 with a step of 10 becomes floor(3.0) * 10 = 30.
double RoundToStep(double value, double step)
{
    return std::floor(value / step + 0.5) * step;
}

/// The curve through one unit being worth `m_a` and `m_b` units being worth `m_c`.
ConversionCurve FitCurve(const CComponentConversion& record)
{
    // Solves m_c = m_a * m_b^(1 - exponent). With 10, 100 and 500, a unit is worth 10 alone but 5
    // in bulk, so the exponent is ln(2) / ln(100), about 0.15. m_b must be positive and not 1, or
    // the logarithms give no usable exponent.
    return {record.m_a, std::log(record.m_a / (record.m_c / record.m_b)) / std::log(record.m_b)};
}

int32_t Evaluate(const ConversionCurve& curve, int32_t amount)
{
    // With a positive exponent, pow(0, -exponent) is infinite and the product would not be a
    // number.
    if (amount == 0)
        return 0;
    const auto x = static_cast<float>(amount);
    return TruncateToInt(x * (curve.factor * std::pow(x, -curve.exponent)) + 0.5f);
}

}  // namespace

int32_t PriceManager::LookUpPrice(int32_t id, ePriceType type, PriceField field) const
{
    // A price in coins, converted through the packs, takes precedence over a price in cash.
    if (type == ePriceType::Cash && !m_coinPacks.empty())
    {
        const auto inCoins = m_serverPrices.find({id, ePriceType::Coins});
        const int32_t cash =
            inCoins == m_serverPrices.end() ? kUnknownPrice : ConvertThroughCoinPacks(inCoins->second.*field);
        if (cash != kUnknownPrice)
            return cash;
    }
    for (const PriceTable<int32_t>* table : {&m_serverPrices, &m_defaultPrices})
    {
        if (const auto found = table->find({id, type}); found != table->end())
            return found->second.*field;
    }
    return kUnknownPrice;
}

// Each tier takes the coins between the previous bound and its own, at its own rate. With packs of
// 100 coins for 10 and 400 for 40, 300 coins give 10 for the first 100 and 200 / 400 * 40 = 20 for
// the rest, 30 in all. Each tier's share is truncated separately.
int32_t PriceManager::ConvertThroughCoinPacks(int32_t coins) const
{
    int64_t cash = 0;
    int64_t converted = 0;
    for (const CoinPack& pack : m_coinPacks)
    {
        if (converted >= coins)
            break;
        const int64_t part = std::min(pack.upperBound, coins) - converted;
        cash += TruncateToInt(static_cast<double>(part) / pack.upperBound * pack.rate);
        converted += part;
    }
    return ClampToInt(cash);
}

int32_t PriceManager::GetBasePrice(int32_t id, ePriceType type) const
{
    return LookUpPrice(id, type, &PriceValue<int32_t>::base);
}

int32_t PriceManager::GetCurrentPrice(int32_t id, ePriceType type) const
{
    return LookUpPrice(id, type, &PriceValue<int32_t>::current);
}

int32_t PriceManager::GetPrice(int32_t id, ePriceType type) const
{
    if (!IsEventCar(id))
        return std::max(GetCurrentPrice(id, type), kUnknownPrice);
    // The rebate comes off the base price, not the current one: 1000 at 25 percent gives 750. An
    // unknown base has to be caught first, because -1 * 75 / 100 truncates to 0 and the car would
    // be free.
    const int64_t base = GetBasePrice(id, type);
    return base < 0 ? kUnknownPrice : ClampToInt(base * (100 - m_eventRebate) / 100);
}

int32_t PriceManager::GetDiscountPercent(int32_t id, ePriceType type) const
{
    // Working the percentage back from the truncated price could differ: 10 at 25 percent costs 7,
    // which would read as 30.
    if (IsEventCar(id))
        return m_eventRebate;
    const int64_t base = GetBasePrice(id, type);
    return PercentOf(base - GetPrice(id, type), base);
}

ePriceType PriceManager::GetPriceType(int32_t id) const
{
    return FindFirstPriceType(m_serverPrices, m_defaultPrices, id);
}

bool PriceManager::HasItem(int32_t id) const
{
    return m_serverPrices.empty() || FindFirstEntry(m_serverPrices, id);
}

const PriceManager::PriceValue<float>* PriceManager::FindUpgradePrice(int32_t id, ePriceType type) const
{
    for (const PriceTable<float>* table : {&m_serverUpgradePrices, &m_defaultUpgradePrices})
    {
        if (const auto found = table->find({id, type}); found != table->end())
            return &found->second;
    }
    return nullptr;
}

float PriceManager::GetUpgradeBasePrice(int32_t id, ePriceType type) const
{
    const PriceValue<float>* price = FindUpgradePrice(id, type);
    return price ? price->base.Get() : float{kUnknownPrice};
}

float PriceManager::GetUpgradeCurrentPrice(int32_t id, ePriceType type) const
{
    const PriceValue<float>* price = FindUpgradePrice(id, type);
    return price ? std::max<float>(price->current, kUnknownPrice) : float{kUnknownPrice};
}

int32_t PriceManager::GetUpgradeDiscountPercent(int32_t id, ePriceType type) const
{
    const float base = GetUpgradeBasePrice(id, type);
    return PercentOf(TruncateToInt(base - GetUpgradeCurrentPrice(id, type)), TruncateToInt(base));
}

ePriceType PriceManager::GetUpgradePriceType(int32_t id) const
{
    return FindFirstPriceType(m_serverUpgradePrices, m_defaultUpgradePrices, id);
}

int32_t PriceManager::GetCarValueInCoins(int32_t carId) const
{
    if (!IsCategoryOf(GetCategory(GetNameForId(carId)), eItemKind::Car))
        return kUnknownPrice;
    switch (GetPriceType(carId))
    {
    // The base price is used, so a discount on the car does not lower the coin price of its
    // upgrades.
    case ePriceType::Coins: return GetBasePrice(carId, ePriceType::Coins);
    case ePriceType::Cash: return InverseConvertCurrency(GetBasePrice(carId, ePriceType::Cash));
    default: return kUnknownPrice;
    }
}

void PriceManager::ComputeUpgradePrice(int32_t& price, int32_t& discount, int32_t carId, int32_t upgradeId,
                                       float factor) const
{
    const auto carValue = static_cast<float>(GetCarValueInCoins(carId));
    const ePriceType type = GetUpgradePriceType(upgradeId);
    const float percent = GetUpgradeCurrentPrice(upgradeId, type);
    // Set before the check below, so the caller gets a discount even when the price is -1.
    discount = GetUpgradeDiscountPercent(upgradeId, type);
    if (carValue < 0.0f || percent < 0.0f || factor < 0.0f)
    {
        price = kUnknownPrice;
        return;
    }
    const int64_t exact = TruncateToInt(carValue * percent / 100.0f * factor);
    // Rounds to the nearest 50, halves up: a car worth 12500 at 5 percent gives 625, and (625 +
    // 25) / 50 * 50 is 650.
    price = ClampToInt((exact + kUpgradePriceStep / 2) / kUpgradePriceStep * kUpgradePriceStep);
}

void PriceManager::ComputeUpgradeCashPrice(int32_t& price, int32_t& discount, int32_t carId, int32_t upgradeId,
                                           float factor, int32_t extra) const
{
    const ePriceType carType = GetPriceType(carId);
    // Unlike the coin version, this starts from what the player pays for the car, so its discount
    // or event rebate carries over.
    const int32_t carPrice = GetPrice(carId, carType);
    const ePriceType type = GetUpgradePriceType(upgradeId);
    const float percent = GetUpgradeCurrentPrice(upgradeId, type);
    discount = GetUpgradeDiscountPercent(upgradeId, type);
    if (carPrice < 0 || percent < 0.0f || factor < 0.0f)
    {
        price = kUnknownPrice;
        return;
    }
    const auto carValue = static_cast<float>(carType == ePriceType::Coins ? ConvertCurrency(carPrice) : carPrice);
    const int64_t share = TruncateToInt(carValue * percent / 100.0f * factor + 0.5f);
    const int64_t scale = HidenItemsManager::GetInstance().GetItemPrice(HidenItem::UpgradeCashFactor);
    // The scale is a percentage applied to both parts: a share of 40 plus a converted 10 at 150
    // gives 75.
    price = ClampToInt((share + ConvertWithSecondCurve(extra)) * scale / 100);
}

int32_t PriceManager::GetChallengePrice(bool pro, int32_t tier, int32_t level, bool convert, bool previous) const
{
    const float tierFactor = GameDataManager::GetInstance().GetTierFloat3(tier);
    const float exactPoints = static_cast<float>(int64_t{level} * kChallengePointsPerLevel) * tierFactor;
    // The two roundings are not the same as one: 445 points become 450 and then 500, where
    // rounding straight to hundreds would give 400. The cap applies between them.
    const double points = RoundToStep(std::min(RoundToStep(exactPoints, 10.0), kMaxChallengePoints), 100.0);

    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    const int32_t unit =
        previous ? items.GetItemPreviousPrice(MiscItem::Challenge) : items.GetItemPrice(MiscItem::Challenge);
    const int32_t price =
        TruncateToInt(static_cast<float>(unit) * static_cast<float>(points) * (pro ? kProChallengeFactor : 1.0f));
    return convert ? ConvertCurrency(price) : price;
}

void PriceManager::LoadConversion(CBinaryStream& stream)
{
    const auto record = ReadRecord<CComponentConversion>(stream);
    if (record.m_kind == kCurrencyCurveKind)
        m_currencyCurve = FitCurve(record);
    else if (record.m_kind == kSecondCurveKind)
        m_secondCurve = FitCurve(record);
    AppendReplacing(m_conversions, record, &CComponentConversion::m_kind);
}

int32_t PriceManager::ConvertCurrency(int32_t coins) const
{
    // The floor of 1 keeps a small price from rounding down to nothing.
    return coins == 0 ? 0 : std::max(Evaluate(m_currencyCurve, coins), 1);
}

int32_t PriceManager::InverseConvertCurrency(int32_t cash) const
{
    if (cash == 0)
        return 0;
    // Inverts factor * x^(1 - exponent). With factor 2 and exponent 0.5, 20 in cash gives (20 /
    // 2)^2 = 100 coins. The factor must not be 0 nor the exponent 1.
    const double coins = std::pow(cash / double{m_currencyCurve.factor}, 1.0 / (1.0 - m_currencyCurve.exponent));
    return std::max(TruncateToInt(coins + 0.5), 1);
}

int32_t PriceManager::ConvertWithSecondCurve(int32_t amount) const
{
    // There is no floor of 1 here, so a small amount may come out as 0.
    return Evaluate(m_secondCurve, amount);
}

int32_t PriceManager::GetPromotionSecondsLeft(int32_t id) const
{
    if (IsEventCar(id))
    {
        const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
        return events ? events->GetCurrentEventSecondsLeft() : 0;
    }
    // Any id other than the event car's gets the time left of the advertised promotion. An end
    // that has passed gives 0.
    return std::max(ClampToInt(int64_t{m_promotionEnd} - COnlineManager::GetInstance().getServerTime()), 0);
}

bool PriceManager::HasUnownedDiscountedCarIn(std::optional<int32_t> tier) const
{
    const CarManager& cars = CarManager::GetInstance();
    // Only the server's prices are searched, so a discount in the defaults does not count. They
    // also cover items that are not cars, hence HasCar before GetCar. GetPrice brings in the event
    // rebate.
    return std::ranges::any_of(m_serverPrices, [&](const auto& entry) {
        const auto id = static_cast<int32_t>(entry.first.id);
        const auto type = static_cast<ePriceType>(entry.first.type);
        return cars.HasCar(id) && (!tier || cars.GetCar(id).m_tier == *tier) &&
               GetPrice(id, type) < GetBasePrice(id, type) && !OrEmpty(GetCurrentProfile().GetCarData(id)).St;
    });
}
