/*
 * Turns an upgrade's price into cash and its base time into job seconds, so that the offer and the
 * purchase get the same figures from one place.
 */
#include "Menus/Callbacks/UpgradePricing.h"

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/HidenItemsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/Saturate.h"

namespace menu_callbacks
{

int CashPriceWithSurcharge(int price)
{
    const auto surcharge =
        static_cast<float>(HidenItemsManager::GetInstance().GetItemPrice(HidenItem::UpgradeCashSurcharge));
    const auto cash = static_cast<float>(PlayerProfile::ConvertCurrency(price));
    // The surcharge is a percentage of the whole price, so 100 leaves it unchanged. Adding 0.5
    // rounds to nearest: 7 cash at 120 gives 8.4, then 8.9, hence 8.
    return std::max(TruncateToInt(cash * (surcharge / 100.0f) + 0.5f), 1);
}

int UpgradeJobSeconds(const CTemplateUpgrade& upgrade, int carId)
{
    const GameDataManager& data = GameDataManager::GetInstance();
    const float tierFactor = data.GetTierFloat2(CarManager::GetInstance().GetCar(carId).m_tier);
    // The fraction is dropped: 90 s at a factor of 1.25 gives 112.
    return TruncateToInt(static_cast<float>(upgrade.m_baseTime) * tierFactor);
}

}  // namespace menu_callbacks
