/*
 * Sells what an online step has to follow: a challenge entry, a new opponent draw or a team's
 * creation. Both purchases turn the buyer away while an earlier request of the same kind is
 * unsettled, then take the price through TakePrice, and only then queue a request that carries the
 * price, its currency and the current menu. The order matters: nothing returns early once the
 * price is taken, so a successful charge leaves a request behind to be settled. Amounts and
 * currency come from the managers, not from the caller.
 */
#include "Menus/Callbacks/OnlinePurchases.h"

#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/MiscItemsManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Online/CChallenge.h"
#include "Online/CChallengeManager.h"
#include "Profile/Economy/CRequestPurchaseChallenge.h"
#include "Profile/Economy/CRequestPurchaseTeamCreate.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Sound/SoundNames.h"

#include <memory>

using namespace menu_callbacks;

namespace
{

/// Takes the price in the currency of its type; the menu is told which currency was short.
OnlinePurchaseResult TakePrice(int32_t price, ePriceType type)
{
    PlayerProfile& profile = GetCurrentProfile();
    const bool coins = type == ePriceType::Coins;
    // A negative price counts as 0; cast as it is, -1 would become 4294967295.
    const auto amount = static_cast<uint32_t>(std::max(price, 0));
    // Either call may refuse, and both refusals give the same answer, so Bought is returned only
    // after the spend itself has succeeded.
    if (!profile.CanAffordAmount(amount, coins) || !profile.TrySpendAmountSilently(amount, coins))
        return coins ? OnlinePurchaseResult::ShortOfCoins : OnlinePurchaseResult::ShortOfCash;
    RefreshCurrencyBar();
    return OnlinePurchaseResult::Bought;
}

}  // namespace

// Looks the price up by the tier of the current car and the player's level, so it can change when
// either does. Without a price manager it is 0.
int32_t GetChallengeEntryPrice(bool pro, bool previous)
{
    const PlayerProfile& profile = GetCurrentProfile();
    const int tier = CarManager::GetInstance().FindCar(profile.GetCurrentCarId()).m_tier;
    const int level = static_cast<int>(profile.career.Lvl.Get());
    // BuyChallengeEntry reads its currency from this same item type, which keeps the amount and
    // the currency in step.
    const bool convert = MiscItemsManager::GetInstance().GetItemPriceType(MiscItem::Challenge) == ePriceType::Cash;
    const PriceManager* prices = PriceManager::FindInstance();
    return prices ? prices->GetChallengePrice(pro, tier, level, convert, previous) : 0;
}

OnlinePurchaseResult BuyChallengeEntry(bool pro, bool fromNotEnoughCurrency, bool reroll)
{
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    if (reroll)
    {
        const boost::shared_ptr<CChallenge> current = challenges.getCurrentChallenge();
        // A reroll takes its kind from the current challenge and ignores the caller's two flags;
        // this has to be settled before the price is asked, which depends on pro.
        pro = current && current->isPro;
        fromNotEnoughCurrency = false;
        const int32_t state = challenges.getState();
        if (!current || (state != CChallengeManager::kReady && state != CChallengeManager::kRewardsFailed))
            return OnlinePurchaseResult::NothingToDraw;
    }
    // One entry waits at a time; another is not charged, since it could not be refunded.
    if (OnlinePurchaseRequestManager::GetInstance().HasUnsettledRequest(CRequestPurchaseChallenge::kPurchaseId))
        return OnlinePurchaseResult::AlreadyWaiting;
    const int32_t price = GetChallengeEntryPrice(pro, false);
    const int32_t previousPrice = GetChallengeEntryPrice(pro, true);
    const ePriceType type = MiscItemsManager::GetInstance().GetItemPriceType(MiscItem::Challenge);
    // The challenge manager is told to start only after this succeeds, so a player who is short
    // begins no search.
    if (const OnlinePurchaseResult paid = TakePrice(price, type); paid != OnlinePurchaseResult::Bought)
        return paid;
    if (reroll)
        challenges.rerollOpponents();
    else
        challenges.addChallenge(pro);
    PlayMenuSound(sound_event::kMenuPurchaseGeneric);

    const int32_t carId = GetCurrentProfile().GetCurrentCarId();
    const GameDataManager& data = GameDataManager::GetInstance();
    // With no current car, -1, both car values are sent as 0 and the car data is not asked.
    const int32_t carNameId = carId == -1 ? 0 : data.GetCarTrackingId(carId);
    const int32_t carPower = carId == -1 ? 0 : data.GetCarPowerWithRacemod(carId);
    auto request = std::make_shared<CRequestPurchaseChallenge>();
    request->Init(CRequestPurchaseChallenge::kPurchaseId, static_cast<int32_t>(CurrentMenuId()), price, previousPrice,
                  static_cast<int32_t>(type), fromNotEnoughCurrency, pro, carNameId, carPower);
    OnlinePurchaseRequestManager::GetInstance().AddRequest(request);
    return OnlinePurchaseResult::Bought;
}

// Keeps the order of BuyChallengeEntry but starts nothing online itself. The price belongs to the
// item alone, whatever the car or level.
OnlinePurchaseResult BuyTeamCreation(bool fromNotEnoughCurrency)
{
    if (OnlinePurchaseRequestManager::GetInstance().HasUnsettledRequest(CRequestPurchaseTeamCreate::kPurchaseId))
        return OnlinePurchaseResult::AlreadyWaiting;
    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    const int32_t price = items.GetItemPrice(MiscItem::CreateTeam);
    const int32_t previousPrice = items.GetItemPreviousPrice(MiscItem::CreateTeam);
    const ePriceType type = items.GetItemPriceType(MiscItem::CreateTeam);
    if (const OnlinePurchaseResult paid = TakePrice(price, type); paid != OnlinePurchaseResult::Bought)
        return paid;
    PlayMenuSound(sound_event::kMenuPurchaseGeneric);
    auto request = std::make_shared<CRequestPurchaseTeamCreate>();
    request->Init(CRequestPurchaseTeamCreate::kPurchaseId, static_cast<int32_t>(CurrentMenuId()), price, previousPrice,
                  static_cast<int32_t>(type), fromNotEnoughCurrency);
    OnlinePurchaseRequestManager::GetInstance().AddRequest(request);
    return OnlinePurchaseResult::Bought;
}
