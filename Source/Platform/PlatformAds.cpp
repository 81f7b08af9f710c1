/*
 * Forwards the game's calls about the welcome screen, the in-game browser and the ads to their
 * shared instances, turning null text into empty strings on the way. The set-up calls hand over
 * the version, language and account values, and the query calls read the state back from the same
 * objects. The only state held here is the product code that free-cash checks and interstitials
 * share.
 */
#include "App/Text/StringManager.h"
#include "Online/Ads/Platform/AdViewController.h"
#include "Online/Ads/Platform/InGameBrowser.h"
#include "Online/Ads/Platform/WelcomeScreen.h"
#include "Online/CAdPointCutManager.h"
#include "Online/GameIdentification.h"
#include "Platform/Platform.h"
#include "host/Views.h"
#include "nimbar/crm/CrmManager.h"

#include <string>

namespace
{

/// The product code of the interstitial and free-cash calls: taken once, at the first call, and kept.
const std::string& KeptProductCode(const char* productCode)
{
    // Both callers share this one value: if CheckFreeCash passes "A" first, a later
    // ShowInterstitial with "B" still uses "A". A null at the first call fixes the empty string
    // for the rest of the run.
    static const std::string kept = productCode != nullptr ? productCode : "";
    return kept;
}

int DeviceOrientation()
{
    return static_cast<int>(host::GetStatusBarOrientation());
}

void InterstitialStateChanged(int32_t code)
{
    // Without a placement manager there is nothing to pause.
    if (CAdPointCutManager::FindInstance() != nullptr)
        AdInterstitialStateChanged(code);
}

}  // namespace

namespace Platform
{

void InitWelcomeScreen()
{
    WelcomeScreen& screen = WelcomeScreen::sharedWelcomeScreen();
    // The version is set before the CRM manager receives the screen, so the manager is given one
    // that already knows it.
    screen.setView(GetGameVersion());
    nimbar::CrmManager::GetInstance()->SetWelcomeScreen(&screen);
}

void SetWelcomeScreenLanguage(int languageIndex)
{
    WelcomeScreen::sharedWelcomeScreen().setLangIndex(languageIndex);
}

bool IsWelcomeScreenShown()
{
    WelcomeScreen& screen = WelcomeScreen::sharedWelcomeScreen();
    // Both conditions are needed: a welcome screen that is open but not on screen counts as not
    // shown.
    return screen.isInWelcomeScreen() && screen.isOnScreen();
}

void InitInGameBrowser(const char* gameVersion, int languageIndex)
{
    InGameBrowser& browser = InGameBrowser::sharedInGameBrowser();
    browser.setGameVersion(gameVersion != nullptr ? gameVersion : "");
    browser.setLanguageIndex(languageIndex);
}

void SetBrowserAnonymousAccount(const char* account)
{
    InGameBrowser::sharedInGameBrowser().setAnonymousAccount(account != nullptr ? account : "");
}

void SetBrowserFacebookId(const char* id)
{
    InGameBrowser::sharedInGameBrowser().setFacebookID(id != nullptr ? id : "");
}

void SetBrowserGameCenterId(const char* id)
{
    InGameBrowser::sharedInGameBrowser().setGameCenterUID(id != nullptr ? id : "");
}

bool IsInGameBrowserShown()
{
    return InGameBrowser::sharedInGameBrowser().isInIGBrowser();
}

void ShowCustomerCare()
{
    InGameBrowser::sharedInGameBrowser().showCustomerCare();
}

void InitAdServer()
{
    // Takes the language from the string manager instead of a parameter, so the string manager
    // must have its language set before this call.
    AdViewController::sharedAdViewController().initParteners(StringManager::GetInstance().GetServiceLanguageIndex(),
                                                             GetGameVersion(), GetProductCode());
}

void CheckFreeCash(int languageIndex, const char* productCode)
{
    // The orientation is read anew at each call, unlike the product code, which stays as first
    // given.
    AdViewController::sharedAdViewController().checkFreeCash(languageIndex, KeptProductCode(productCode),
                                                             DeviceOrientation());
}

bool IsShowingFreeCash()
{
    return AdViewController::sharedAdViewController().isInShowFreeCash();
}

void SetInterstitialCallback()
{
    // Registers a plain function without captured state, so the callback stays valid for the whole
    // run.
    AdViewController::sharedAdViewController().setInterstitialChangeStateCallback(&InterstitialStateChanged);
}

void ShowInterstitial(int languageIndex, const char* productCode)
{
    AdViewController::sharedAdViewController().showInterstitialOnView(languageIndex, KeptProductCode(productCode));
}

}  // namespace Platform
