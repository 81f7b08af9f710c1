/*
 * Ties the ad rules to the game: menu changes show or hide banners and interstitials, and the
 * reward fetchers are started, polled and asked for new items. Before start, update only runs
 * queued calls; once started, services and platform are known to be present. Interstitial rules
 * arrive through loadPlacements, which also loads show times from the profile's pointcut document,
 * and onMenuChanged writes them back. Calls given to post wait under a mutex until update runs
 * them.
 */
#include "Online/CAdPointCutManager.h"

#include "Online/Ads/AdRewards.h"
#include "Online/Ads/AdServices.h"
#include "Online/Ads/CAdPointCut.h"
#include "Online/Ads/CRewardFetcher.h"
#include "cvwebtools/Json.h"

#include <array>

namespace json = cvwebtools::json;

namespace
{

// Set by the constructor to the newest manager and cleared by that manager's destructor; the free
// functions below do nothing while it is null.
CAdPointCutManager* g_adManager = nullptr;

/// Main menu 10, 11, 13, 14 and 18, garage 23, pause menu 39, 40, 43 and 44, multiplayer 59.
constexpr std::array<int32_t, 11> kBannerScreens = {18, 23, 59, 39, 40, 14, 44, 13, 11, 43, 10};
constexpr int kTutorialAdsFlag = 10;

}  // namespace

CAdPointCutManager::CAdPointCutManager(AdServices* services, AdPlatform* platform)
    : m_services(services), m_platform(platform),
      m_offerWallFetcher(std::make_unique<COfferWallRewardFetcher>(services)),
      m_adSpaceFetcher(std::make_unique<CAdSpaceRewardFetcher>(services)),
      m_videoFetcher(std::make_unique<CVideoRewardFetcher>(services)),
      m_houseOfferFetcher(std::make_unique<CHouseOfferRewardFetcher>(services))
{
    g_adManager = this;
    buildBannerPlacements();
}

void CAdPointCutManager::buildBannerPlacements()
{
    for (int32_t screen : kBannerScreens)
        m_banners[screen] = std::make_shared<CAdPointCut>(AD_POINT_CUT_BANNER, screen);
}

CAdPointCutManager::~CAdPointCutManager()
{
    // A manager that a newer one has replaced must not clear the newer one's registration.
    if (g_adManager == this)
        g_adManager = nullptr;
}

CAdPointCutManager* CAdPointCutManager::FindInstance()
{
    return g_adManager;
}

// The manager keeps ownership. A later loadPlacements may replace the placement of this screen and
// release the old one, so the pointer should not be stored.
const CAdPointCut* CAdPointCutManager::getInterstitial(int32_t menu) const
{
    const auto found = m_interstitials.find(menu);
    return found != m_interstitials.end() ? found->second.get() : nullptr;
}

// Index 11 ("AR") falls back to 0 ("EN") for banners, the in-game browser and the welcome screen;
// free cash and interstitials get the index unchanged. Callers check m_platform first.
int CAdPointCutManager::bannerLanguage() const
{
    const int language = m_platform->getServiceLanguageIndex();
    return language == 11 ? 0 : language;
}

void CAdPointCutManager::showBannerIfAllowed()
{
    if (m_platform == nullptr || m_platform->isInGameBrowserShown() || m_platform->isSnsLoginInProgress() ||
        m_bannerShown)
        return;
    m_bannerShown = true;
    m_platform->showBanner(bannerLanguage());
}

void CAdPointCutManager::hideBanner()
{
    if (!m_bannerShown)
        return;
    m_bannerShown = false;
    if (m_platform != nullptr)
        m_platform->hideBanner();
}

void CAdPointCutManager::showOffers()
{
    if (m_platform != nullptr)
        m_platform->showFreeCash(m_platform->getServiceLanguageIndex());
}

void CAdPointCutManager::start()
{
    if (m_started || m_services == nullptr || m_platform == nullptr)
        return;
    // Set before refresh, which asks for free cash and rewards only when started. It also lets
    // refresh and update use m_services without a null check.
    m_started = true;
    m_platform->initAdServer();
    m_offerWallFetcher->start();
    m_adSpaceFetcher->start();
    m_videoFetcher->start();
    m_houseOfferFetcher->start();
    m_platform->setInterstitialCallback();
    refresh();
    initPromotions();
}

// The house-offer fetcher is left out; refreshRewards asks it when its network key comes in.
void CAdPointCutManager::retrieveOfferRewards()
{
    m_offerWallFetcher->retrieveItems();
    m_adSpaceFetcher->retrieveItems();
    m_videoFetcher->retrieveItems();
}

void CAdPointCutManager::refresh()
{
    if (m_platform == nullptr)
        return;
    if (m_started)
    {
        m_platform->checkFreeCash(m_platform->getServiceLanguageIndex(), m_services->getProductCode());
        retrieveOfferRewards();
    }
    if (m_banners.contains(m_platform->getCurrentScreen()))
        showBannerIfAllowed();
}

void CAdPointCutManager::initPromotions()
{
    if (m_platform == nullptr || m_services == nullptr)
        return;
    const int language = bannerLanguage();
    m_platform->initInGameBrowser(m_services->getGameVersion(), language);
    m_platform->setWelcomeScreenLanguage(language);
    m_platform->restartCrm();
}

void CAdPointCutManager::post(std::function<void(CAdPointCutManager&)> call)
{
    const std::lock_guard lock(m_queueMutex);
    m_queue.push_back(std::move(call));
}

void CAdPointCutManager::update()
{
    std::vector<std::function<void(CAdPointCutManager&)>> calls;
    {
        // The queue is swapped out and the lock released before the calls run, so a call may
        // itself post; what it posts waits for the next update.
        const std::lock_guard lock(m_queueMutex);
        calls.swap(m_queue);
    }
    for (auto& call : calls)
        call(*this);

    if (!m_started)
        return;
    if (!m_initialBannerCheckDone)
    {
        // onMenuChanged handles only changes, so the screen already up at the start is checked
        // here once. If refresh has shown the banner by then, m_bannerShown stops a second one.
        const auto banner = m_banners.find(m_platform->getCurrentScreen());
        if (banner != m_banners.end() &&
            banner->second->canShow(m_services->getServerTime(), m_services->getPlayerLevel(),
                                    m_services->isPayingPlayer(), 1) == 1)
            showBannerIfAllowed();
        m_initialBannerCheckDone = true;
    }
    m_offerWallFetcher->update();
    m_adSpaceFetcher->update();
    m_videoFetcher->update();
    m_houseOfferFetcher->update();

    const bool showing = m_platform->isShowingFreeCash();
    // Acts only when the state flips: opening the view pauses the sound, closing it resumes the
    // sound and asks for rewards earned meanwhile.
    if (!m_freeCashWasShowing && showing)
        pauseAudio();
    else if (m_freeCashWasShowing && !showing)
    {
        resumeAudio();
        retrieveOfferRewards();
    }
    m_freeCashWasShowing = showing;
}

void CAdPointCutManager::onMenuChanged(int oldMenu, int newMenu)
{
    if (oldMenu == newMenu || m_services == nullptr || m_platform == nullptr)
        return;
    const uint32_t now = m_services->getServerTime();
    const int32_t level = m_services->getPlayerLevel();
    const int paying = m_services->isPayingPlayer();

    const auto banner = m_banners.find(newMenu);
    if (banner != m_banners.end())
    {
        // Between two banner screens, such as 10 to 11, the banner is left as it is; 23 to 24
        // hides it, and 24 may then bring an interstitial.
        if (!m_banners.contains(oldMenu) && banner->second->canShow(now, level, paying, 1) == 1)
            showBannerIfAllowed();
    }
    else
        hideBanner();

    const int tutorialDone = m_services->isTutorialDone(kTutorialAdsFlag) ? 1 : 0;
    const auto found = m_interstitials.find(newMenu);
    if (found == m_interstitials.end())
        return;
    CAdPointCut& placement = *found->second;
    if (placement.canShow(now, level, paying, tutorialDone) == 1)
        m_platform->showInterstitial(m_platform->getServiceLanguageIndex(), m_services->getProductCode());
    // Comes after canShow so that a time just recorded is included. It also runs when only the
    // frequency limit refused, which stores the list as canShow pruned it.
    if (placement.isEligible(level, paying, tutorialDone) == 1)
        saveCounters();
}

void CAdPointCutManager::loadPlacements(const Json::Value& config)
{
    for (const std::string& name : json::MemberNames(config))
    {
        auto placement = std::make_shared<CAdPointCut>(AD_POINT_CUT_INTERSTITIAL, std::string_view(name));
        placement->read(json::Member(config, name));
        // A new configuration replaces the placement of the same screen, and loadCounters then
        // refills its show times from the stored document. Names outside the table map to 0, so
        // the last of them holds that slot, and saveCounters skips it.
        m_interstitials[placement->getMenu()] = std::move(placement);
    }
    loadCounters();
}

void CAdPointCutManager::loadCounters()
{
    if (m_services == nullptr)
        return;
    Json::Value& stored = json::MakeMember(m_services->getPointcutDocument(), "interstitials");
    for (const std::string& name : json::MemberNames(stored))
    {
        const auto found = m_interstitials.find(AdPlacementMenuFromName(name));
        // A placement that an older configuration made has its stored times already.
        if (found == m_interstitials.end() || found->second->hasLoadedTimes())
            continue;
        found->second->loadTimes(stored[name]);
    }
    // Marked even without stored times: otherwise a later load would append times that this run
    // recorded and saved, counting them twice.
    for (auto& [menu, placement] : m_interstitials)
        placement->setLoadedTimes();
}

void CAdPointCutManager::saveCounters()
{
    if (m_services == nullptr)
        return;
    const uint32_t now = m_services->getServerTime();
    const int paying = m_services->isPayingPlayer();
    Json::Value& stored = json::MakeMember(m_services->getPointcutDocument(), "interstitials");
    // JsonCpp takes a string index only on an object or null, so a stored value of another type is
    // replaced.
    if (!stored.isObject())
        stored = Json::Value(Json::objectValue);
    for (const auto& [menu, placement] : m_interstitials)
    {
        const std::string_view name = AdPlacementNameFromMenu(menu);
        // A placement with no times left in its window stores null, which loadTimes ignores.
        if (!name.empty())
            stored[std::string(name)] = placement->saveTimes(now, paying);
    }
}

void CAdPointCutManager::refreshRewards(const std::string& networkKey)
{
    for (CRewardFetcher* fetcher : std::array<CRewardFetcher*, 4>{m_offerWallFetcher.get(), m_adSpaceFetcher.get(),
                                                                  m_videoFetcher.get(), m_houseOfferFetcher.get()})
        if (networkKey == fetcher->getNetworkKey())
            fetcher->retrieveItems();
}

void CAdPointCutManager::creditReward(int32_t provider, int32_t amount)
{
    if (m_services != nullptr)
        CreditAdReward(*m_services, provider, amount);
}

void CAdPointCutManager::pauseAudio()
{
    // Suspending only from Running, and resuming only from Suspended, means that a repeated notice
    // from update or the interstitial callback changes nothing.
    if (m_platform != nullptr && m_platform->getSoundState() == AdPlatform::SoundState::Running)
        m_platform->suspendSound();
}

void CAdPointCutManager::resumeAudio()
{
    if (m_platform != nullptr && m_platform->getSoundState() == AdPlatform::SoundState::Suspended)
        m_platform->resumeSound();
}

void CAdPointCutManager::onInterstitialOpened()
{
    if (g_adManager != nullptr)
        g_adManager->pauseAudio();
}

void CAdPointCutManager::onInterstitialClosed()
{
    if (g_adManager != nullptr)
        g_adManager->resumeAudio();
}

void AdPointCutRefreshRewards(const char* networkKey)
{
    if (g_adManager == nullptr || networkKey == nullptr)
        return;
    // The key is copied because the caller's buffer may be gone when update runs the call.
    g_adManager->post([key = std::string(networkKey)](CAdPointCutManager& manager) { manager.refreshRewards(key); });
}

void AdInterstitialStateChanged(int state)
{
    if (state == 1)
        CAdPointCutManager::onInterstitialOpened();
    else if (state == 2)
        CAdPointCutManager::onInterstitialClosed();
}

namespace
{

void Credit(int32_t provider, int amount)
{
    if (g_adManager != nullptr)
        g_adManager->creditReward(provider, amount);
}

}  // namespace

void CreditOfferWallReward(int amount)
{
    Credit(kProviderOfferWall, amount);
}

void CreditAdSpaceReward(int amount)
{
    Credit(kProviderAdSpace, amount);
}

void CreditVideoReward(int amount)
{
    Credit(kProviderVideo, amount);
}

void CreditMediationReward(int amount)
{
    // Queued for the next update, while the other four rewards are credited at once.
    if (g_adManager != nullptr)
        g_adManager->post([amount](CAdPointCutManager& manager) { manager.creditReward(kProviderMediation, amount); });
}

void CreditHouseOfferReward(int amount)
{
    Credit(kProviderHouseOffer, amount);
}
