/*
 * Connects the ads code to the rest of the game by forwarding three interfaces to the managers,
 * the current profile, the platform glue and the application object. The classes hold no data, so
 * each call looks up its target afresh. Targets reached through `FindInstance`, `HasInstance`,
 * `g_game` or `g_application` are tested first, and when absent the call does nothing or returns a
 * fixed answer. `GetInstance` and `GetCurrentProfile` are used untested, so those calls rely on
 * the game being set up. What is written outlives the call: profile, shared ad deployment, dealer
 * filter.
 */
#include "App/GameAdServices.h"

#include "App/Game.h"
#include "App/GameApp.h"
#include "App/Text/StringManager.h"
#include "Data/CarFilter.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuManager.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/WebToolsRewardTransport.h"
#include "Online/CCrmEventQueue.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/GameIdentification.h"
#include "Platform/Platform.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/TutorialStep.h"
#include "Sound/SoundManager.h"
#include "States/BaseState.h"
#include "dravo/iphone/AppImpl.h"
#include "trevik/DeviceInfo.h"

#include <cstring>

namespace
{

// Passed to both `PauseAll` and `ResumeAll`, so that suspending and resuming the sound use the
// same fade.
constexpr float kNoFade = 0.0f;

}  // namespace

uint32_t GameAdServices::getServerTime()
{
    return COnlineManager::GetInstance().getServerTime();
}

int32_t GameAdServices::getPlayerLevel()
{
    // The level is read as unsigned first and then made signed to fit the interface; a value above
    // 2147483647 would come out negative.
    return static_cast<int32_t>(static_cast<uint32_t>(GetCurrentProfile().career.Lvl));
}

int GameAdServices::isPayingPlayer()
{
    // Without a social manager the answer is 1, the same as for a player who has spent money; 0
    // needs a loaded manager that says otherwise.
    const CSocialManager* social = CSocialManager::FindInstance();
    return social == nullptr || social->getMyProfile().hasSpentMoney() ? 1 : 0;
}

bool GameAdServices::isTutorialDone(int32_t flag)
{
    // `flag` must be the number of a `TutorialStep`; the cast does no range check.
    return GetCurrentProfile().IsTutorialDone(static_cast<TutorialStep>(flag));
}

Json::Value& GameAdServices::getPointcutDocument()
{
    // A reference into the profile itself, so the caller's edits change it in place. It belongs to
    // the profile that is current now and should be fetched again after a change of profile.
    return GetCurrentProfile().pointcut;
}

void GameAdServices::saveProfile()
{
    ProfileSaveManager::GetInstance().SaveCurrentProfile(false);
}

void GameAdServices::addEarnedCash(int32_t amount)
{
    GetCurrentProfile().AddCurrency(0, amount, false, true);
}

uint32_t GameAdServices::getCashBalance()
{
    return GetCurrentProfile().career.Cash;
}

uint32_t GameAdServices::getTotalEarnedCash()
{
    // Taken from the profile's statistics, while `getCashBalance` reads the career record; the two
    // are separate numbers.
    return GetCurrentProfile().stats.CashEarned;
}

void GameAdServices::refreshCurrencyBar()
{
    MenuFreemium::SetFreemiumBarData();
}

void GameAdServices::trackEvent(int32_t eventId, const Json::Value& parameters)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        // `parameters` is const, so tracking gets a deep copy of its own and the caller's document
        // stays as it was.
        Json::Value copy = parameters;
        tracking->addEvent(static_cast<TRACKING_EVENTS>(eventId), copy);
    }
}

std::string GameAdServices::getServiceAddress(const std::string& service)
{
    // The names are compared exactly, case included; an unknown one gives an empty string, which
    // callers must expect.
    const COnlineManager& online = COnlineManager::GetInstance();
    if (service == "tapjoy")
        return online.getOfferWallServiceUrl();
    if (service == "cvlive-ope")
        return online.getOfferRewardServiceUrl();
    return {};
}

std::string GameAdServices::getProductId()
{
    return GetProductId();
}

std::string GameAdServices::getProductCode()
{
    return GetProductCode();
}

std::string GameAdServices::getGameVersion()
{
    return GetGameVersion();
}

std::string GameAdServices::getLanguageCode()
{
    return StringManager::GetInstance().GetLanguageCode();
}

std::string GameAdServices::getMacAddress()
{
    return GameApp::GetMacAddress();
}

std::string GameAdServices::getAdvertisingId()
{
    return trevik::DeviceInfo::GetAdvertisingId();
}

std::string GameAdServices::getVendorId()
{
    return trevik::DeviceInfo::GetVendorId();
}

std::unique_ptr<RewardTransport> GameAdServices::createTransport()
{
    // The caller owns the new transport.
    return MakeWebToolsRewardTransport();
}

void GameAdPlatform::initAdServer()
{
    // Without an ad server of its own, the deployment's ad pages come from the located offer service's host.
    std::string& server = AdDeployment::Shared().adServer;
    // Used only when `server` is still empty, so a configured server, or one filled in by an
    // earlier call, is kept. The search for a slash starts at index 8, behind the scheme's own
    // slashes: with a four-letter host the next slash is at 12, and the first 12 characters,
    // scheme and host, remain. Without a further slash the whole text is taken. An address that is
    // empty or not https leaves `server` empty. `server` is a reference, so the shared deployment
    // is already filled when `Platform::InitAdServer` runs.
    const std::string located = COnlineManager::GetInstance().getOfferRewardServiceUrl();
    if (server.empty() && located.starts_with("https://"))
        server = located.substr(0, located.find('/', std::string_view("https://").size()));
    Platform::InitAdServer();
}

void GameAdPlatform::checkFreeCash(int language, const std::string& productCode)
{
    // The pointer is into the caller's string and holds only as long as that string lives
    // unchanged.
    Platform::CheckFreeCash(language, productCode.c_str());
}

bool GameAdPlatform::isShowingFreeCash()
{
    return Platform::IsShowingFreeCash();
}

void GameAdPlatform::setInterstitialCallback()
{
    Platform::SetInterstitialCallback();
}

void GameAdPlatform::showInterstitial(int language, const std::string& productCode)
{
    Platform::ShowInterstitial(language, productCode.c_str());
}

void GameAdPlatform::showBanner(int language)
{
    // Before the application object exists the request is dropped, not queued; the other calls
    // through `g_application` behave alike.
    if (g_application)
        g_application->GetImpl().ShowBanner(language);
}

void GameAdPlatform::hideBanner()
{
    if (g_application)
        g_application->GetImpl().HideBanner();
}

void GameAdPlatform::showFreeCash(int language)
{
    if (g_application)
        g_application->GetImpl().ShowFreeCash(language);
}

void GameAdPlatform::initInGameBrowser(const std::string& gameVersion, int language)
{
    Platform::InitInGameBrowser(gameVersion.c_str(), language);
}

void GameAdPlatform::setWelcomeScreenLanguage(int language)
{
    Platform::SetWelcomeScreenLanguage(language);
}

bool GameAdPlatform::isInGameBrowserShown()
{
    return Platform::IsInGameBrowserShown();
}

bool GameAdPlatform::isSnsLoginInProgress()
{
    // `HasInstance` comes first, so that asking never reaches `GetInstance` without a manager.
    return COnlineManager::HasInstance() && COnlineManager::GetInstance().isSnsLoginInProgress();
}

void GameAdPlatform::restartCrm()
{
    CCrmEventQueue* crm = CCrmEventQueue::FindInstance();
    // The order of the tests matters: the shutdown is tried only on a queue that is ready, and the
    // restart is requested only when `shutdownCrm` returns 0. In any other case nothing is
    // requested.
    if (crm != nullptr && crm->isCrmReady() && crm->shutdownCrm() == 0)
        COnlineManager::GetInstance().requestCrmRestart();
}

int32_t GameAdPlatform::getCurrentScreen()
{
    // -1 stands for no game object.
    return g_game ? g_game->GetCurrentStateId() : -1;
}

int GameAdPlatform::getServiceLanguageIndex()
{
    return StringManager::GetInstance().GetServiceLanguageIndex();
}

AdPlatform::SoundState GameAdPlatform::getSoundState()
{
    // Tested before `GetInstance`, so a missing manager is reported as `None`, apart from
    // `Suspended`. `suspendSound` and `resumeSound` make no such test themselves.
    if (!SoundManager::HasInstance())
        return SoundState::None;
    return SoundManager::GetInstance().IsEngineSuspended() ? SoundState::Suspended : SoundState::Running;
}

void GameAdPlatform::suspendSound()
{
    SoundManager& sound = SoundManager::GetInstance();
    // The sounds are paused while the engine still runs, and the engine is suspended last.
    sound.PauseAll(kNoFade);
    sound.SuspendEngine();
}

void GameAdPlatform::resumeSound()
{
    SoundManager& sound = SoundManager::GetInstance();
    // The reverse of `suspendSound`: the engine must run again before its sounds are resumed.
    sound.ResumeEngine();
    sound.ResumeAll(kNoFade);
}

void GameAdLinkServices::closeWelcomeScreen()
{
    if (g_application)
        g_application->GetImpl().WelcomeScreenClose();
}

void GameAdLinkServices::launchWelcomeScreen(int language)
{
    if (g_application)
        g_application->GetImpl().WelcomeScreenLaunch(language);
}

void GameAdLinkServices::initWelcomeScreen()
{
    Platform::InitWelcomeScreen();
}

bool GameAdLinkServices::isWelcomeScreenShown()
{
    return Platform::IsWelcomeScreenShown();
}

int GameAdLinkServices::getServiceLanguageIndex()
{
    return StringManager::GetInstance().GetServiceLanguageIndex();
}

bool GameAdLinkServices::isInRace()
{
    // Only the top of the state stack counts. With no game, an empty stack, or a state of another
    // name above the race, the answer is false.
    BaseState* state = g_game ? g_game->GetCurrentState() : nullptr;
    return state != nullptr && std::strcmp(state->GetName(), "GS_Race") == 0;
}

void GameAdLinkServices::showMenu(int32_t screen)
{
    // `screen` must be a valid `eMenus` number, as it is cast unchecked; without a menu manager
    // nothing is shown.
    if (MenuManager* menus = MenuManager::Instance())
        menus->ShowMenu(static_cast<eMenus>(screen));
}

void GameAdLinkServices::showFriendsList(int32_t mode)
{
    MenuManager::ShowFriendsList(mode);
}

int32_t GameAdLinkServices::findCarId(const std::string& name)
{
    const PriceManager* prices = PriceManager::FindInstance();
    // -1 when there is no price manager to look the name up in.
    return prices ? prices->GetIdForName(name) : -1;
}

void GameAdLinkServices::selectDealerCar(int32_t carId)
{
    // Replaces the whole filter: fields other than the car id fall back to their defaults, so no
    // earlier choice narrows the list further. The filter is static and stays set until something
    // overwrites it.
    MenuCarSelect::m_carDealerFilter = CarFilter{.specificCarID = carId};
}

bool GameAdLinkServices::hasTimeLimitedEvent()
{
    const TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
    // No manager counts as no event.
    return events != nullptr && events->HasCurrentEvent();
}

void GameAdLinkServices::trackLocation(int32_t location, int32_t other)
{
    // Without a tracking manager the location is lost, not kept for later; the two calls below do
    // the same.
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setLocation(location, other);
}

void GameAdLinkServices::trackLocationFromMenu(int32_t location, int32_t screen)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setLocationFromMenu(location, screen);
}

void GameAdLinkServices::trackNextRedirection(int32_t location)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setNextRedirection(location);
}
