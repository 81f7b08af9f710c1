// Level-up rewards, coins bought with cash, the rate-the-game pop-up, the outside pages and the last link command.

#include "App/Text/StringManager.h"
#include "Data/GameDataManager.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Callbacks/OnlinePurchases.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuCallbacks.h"
#include "Online/CAdLinkHandler.h"
#include "Online/CAdPointCutManager.h"
#include "Online/CCrmEventQueue.h"
#include "Online/COnlineManager.h"
#include "Online/CTrackingManager.h"
#include "Online/GameIdentification.h"
#include "Platform/Platform.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"

#include <json/value.h>

#include <algorithm>

namespace
{

using namespace menu_callbacks;

constexpr int kRateNow = 52186;
constexpr int kRateLater = 52188;
/// After this many "later"s the pop-up is not offered again.
constexpr int kMostRateLaters = 3;
constexpr int kRateConfirmationText = MakeTextId(3, 0);
constexpr int kNoInternetText = MakeTextId(3, 97);

/// Negative amounts are no reward.
void GiveLevelUpCoinsAndCash(const FunctionCall& fn)
{
    PlayerProfile& profile = GetCurrentProfile();
    // Each amount is clamped by itself: arguments of -5 and 3 add no coins and 3 cash.
    profile.AddCurrency(std::max(IntArg(fn, 0), 0), std::max(IntArg(fn, 1), 0), false, true);
    RefreshCurrencyBar();
    // The level comes from the profile and not from the movie. It selects the reward reported
    // below and is sent to both services.
    const int level = static_cast<int>(profile.career.Lvl);
    // Both reports are optional, as either service may not exist. The reward has been given by
    // this point, so a missing service does not cost the player anything.
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        // Read after AddCurrency, so the balance is the one that follows the reward. The amount
        // earned is looked up by level and not taken from the movie's argument.
        parameters["cash_balance"] = profile.career.Cash.Get();
        parameters["cash_earned"] = GameDataManager::GetInstance().GetLevelReward(level);
        parameters["total_cash_earned"] = profile.stats.CashEarned;
        tracking->addEvent(TrackingLevelUp, parameters);
    }
    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["level"] = level;
        crm->pushEvent("level_up", parameters);
    }
}

/// arg 1 coins for cash. The price is the price list's rate for those coins; arg 0, the movie's price, is not
/// trusted.
void BuyRemainingCoins(const FunctionCall& fn)
{
    const int coins = IntArg(fn, 1);
    PlayerProfile& profile = GetCurrentProfile();
    const int price = PlayerProfile::ConvertCurrency(coins);
    // The order of the tests matters: coins is checked first, so a zero or negative request never
    // reaches TrySpend, where a negative price would turn into a huge unsigned one. The coins are
    // added only after the cash has been taken.
    if (coins > 0 && profile.TrySpend(0, static_cast<uint32_t>(price)))
        profile.AddCurrency(coins, 0, false, false);
    // Runs after a refused purchase too, so the bar shows the profile's amounts either way.
    RefreshCurrencyBar();
}

// The option is one of the kRate constants and tells the tracking which button was pressed.
// Without a tracking manager the press is not reported.
void TrackRatePopUp(int option)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["rate_options"] = option;
        tracking->addEvent(TrackingRatePopUp, parameters);
    }
}

void RateGamePopUpSetNever(const FunctionCall&)
{
    GetCurrentProfile().rate.Never = true;
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

void OpenRateGameLink(const FunctionCall&)
{
    PlayerProfile& profile = GetCurrentProfile();
    // Following the link sets the same flag as the "never" button, so a player who went to rate
    // the game counts as done with the pop-up.
    profile.rate.Never = true;
    Platform::RateGame(static_cast<int>(profile.GetLanguage()), GetProductCode(), GetGameVersion(),
                       GetTextOrEmpty(kRateConfirmationText).c_str(), GetTextOrEmpty(kNoInternetText).c_str());
    TrackRatePopUp(kRateNow);
}

void RateGamePopUpLater(const FunctionCall&)
{
    PlayerProfile::RateData& rate = GetCurrentProfile().rate;
    if (rate.BtnClicks > kMostRateLaters)
    {
        rate.Never = true;
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
    }
    else
        ++rate.BtnClicks;
    TrackRatePopUp(kRateLater);
}

// Does nothing with its arguments. The name stays registered so that a movie's call to it still
// finds a function.
void AndroidLog(const FunctionCall&) {}

void RequestSetState(const FunctionCall& fn)
{
    OnlinePurchaseRequestManager::GetInstance().SetRequestState(IntArg(fn, 0), IntArg(fn, 1));
}

// Shares BuyChallengeEntry with the reroll, which passes true as the last argument. The movie gets
// the purchase result as a plain number, so the order of that enum's values matters to it.
void CreateNewChallenge(const FunctionCall& fn)
{
    *fn.result = static_cast<int>(BuyChallengeEntry(BoolArg(fn, 0), BoolArg(fn, 1), false));
}

void ChallengeReroll(const FunctionCall& fn)
{
    *fn.result = static_cast<int>(BuyChallengeEntry(false, false, true));
}

void TeamCreateCharge(const FunctionCall& fn)
{
    // Only a completed purchase writes an answer, the number 0. After any other outcome the result
    // is left untouched, so the movie must tell 0 from no answer.
    if (BuyTeamCreation(BoolArg(fn, 0)) == OnlinePurchaseResult::Bought)
        *fn.result = 0;
}

void GetLastWSRedirection(const FunctionCall& fn)
{
    // 0 is also the answer when there is no link handler, so the movie reads it as no command.
    CAdLinkHandler* links = CAdLinkHandler::FindInstance();
    *fn.result = links ? links->takePendingCommand() : 0;
}

/// Without the network the "no_internet" pop-up shows instead of the page.
template <void (*OpenPage)()>
void OpenOutsidePage(const FunctionCall&)
{
    COnlineManager::GetInstance();
    if (COnlineManager::isNetworkReachable())
        OpenPage();
    else
        MenuFreemium::ShowNoInternetPopUp(GetTextOrEmpty(kNoInternetText));
}

void OpenCustomerCare()
{
    // The banner is hidden before the page opens, if there is an ad manager at all.
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->hideBanner();
    Platform::ShowCustomerCare();
}

void OpenPrivacyPolicy()
{
    Platform::OpenPrivacyPolicy(GetProductCode(), GetGameVersion(),
                                static_cast<int>(GetCurrentProfile().GetLanguage()));
}

// An entry holds a bare function with no data of its own. That is why OpenOutsidePage takes the
// page as a template argument: each page gets its own function with the network check built in.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBGGiveLevelUpCoinsAndCash", GiveLevelUpCoinsAndCash},
    {"CBGBuyRemainingCoins", BuyRemainingCoins},
    {"CBRateGamePopUpSetNever", RateGamePopUpSetNever},
    {"CBOpenRateGameLink", OpenRateGameLink},
    {"CBRateGamePopUpLater", RateGamePopUpLater},
    {"CBAndroidLog", AndroidLog},
    {"CBORP_RequestSetState", RequestSetState},
    {"CBCreateNewChallenge", CreateNewChallenge},
    {"CBChallengeReroll", ChallengeReroll},
    {"CBMenu_TeamCreate_ClanCreateCharge", TeamCreateCharge},
    {"CBGetLastWSRedirection", GetLastWSRedirection},
    {"CBCustomerSupport", OpenOutsidePage<OpenCustomerCare>},
    {"CBPrivacyPolicy", OpenOutsidePage<OpenPrivacyPolicy>},
};

}  // namespace

void RegisterMenuCurrencyCallbacks()
{
    Register(kCallbacks);
}
