#pragma once

#include "Profile/MenuListener.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <json/value.h>

class AdPlatform;
class AdServices;
class CAdPointCut;
class COfferWallRewardFetcher;
class CAdSpaceRewardFetcher;
class CVideoRewardFetcher;
class CHouseOfferRewardFetcher;

/// Decides where advertisements and offers appear, screen by screen: banners on a fixed set of screens, and
/// interstitials on the screens that the online configuration names, within their rules. It owns the reward
/// fetchers, credits what the ad networks pay and pauses the sound while a full-screen ad is up. The application
/// creates the one instance; it starts once the online services have an offer address.
///
/// Everything runs on the game thread. The platform's calls (`AdPointCutRefreshRewards`, `CreditMediationReward`)
/// may come from another thread: they are queued and applied by the next update.
class CAdPointCutManager
{
public:
    /// Without services or platform the manager shows and credits nothing.
    explicit CAdPointCutManager(AdServices* services = nullptr, AdPlatform* platform = nullptr);
    virtual ~CAdPointCutManager();
    CAdPointCutManager(const CAdPointCutManager&) = delete;
    CAdPointCutManager& operator=(const CAdPointCutManager&) = delete;

    /// Null while there is none.
    static CAdPointCutManager* FindInstance();

    /// Once: starts the ad networks and the reward fetchers.
    void start();
    bool isStarted() const { return m_started; }
    /// The free-cash check and the reward retrievals, and the banner of the current screen.
    void refresh();
    /// Gives the in-game browser and the welcome screen the current language.
    void initPromotions();
    /// Once a frame.
    void update();
    /// Banner and interstitial decisions for a change of screen.
    void onMenuChanged(int oldMenu, int newMenu);
    void hideBanner();
    void showOffers();
    void pause() {}
    /// Pauses the game audio while an interstitial is on screen, and resumes it after.
    static void onInterstitialOpened();
    static void onInterstitialClosed();
    /// The currency bar's listener; nothing of the ads calls it.
    void setRewardListener(MenuListener listener) { m_rewardListener = std::move(listener); }

    /// Builds the interstitial placements from "interstitial_config", then loads their stored show times.
    void loadPlacements(const Json::Value& config);
    /// Stored show times -> placements that have not had them yet.
    void loadCounters();
    /// Placements -> the profile's stored show times.
    void saveCounters();
    /// Retrieves the rewards of one network: "tapjoy", "adcolony", "flurry" or "corvanti".
    void refreshRewards(const std::string& networkKey);

    /// Credits cash earned from one provider through the manager's services.
    void creditReward(int32_t provider, int32_t amount);
    /// For calls from other threads: run on the game thread by the next update.
    void post(std::function<void(CAdPointCutManager&)> call);

    const CAdPointCut* getInterstitial(int32_t menu) const;

private:
    /// A banner placement for each of the built-in banner screens; their rule check always passes.
    void buildBannerPlacements();
    void showBannerIfAllowed();
    void pauseAudio();
    void resumeAudio();
    void retrieveOfferRewards();
    int bannerLanguage() const;

    AdServices* m_services = nullptr;
    AdPlatform* m_platform = nullptr;
    std::unique_ptr<COfferWallRewardFetcher> m_offerWallFetcher;
    std::unique_ptr<CAdSpaceRewardFetcher> m_adSpaceFetcher;
    std::unique_ptr<CVideoRewardFetcher> m_videoFetcher;
    std::unique_ptr<CHouseOfferRewardFetcher> m_houseOfferFetcher;
    bool m_bannerShown = false;
    bool m_started = false;
    bool m_freeCashWasShowing = false;
    std::map<int32_t, std::shared_ptr<CAdPointCut>> m_interstitials;
    std::map<int32_t, std::shared_ptr<CAdPointCut>> m_banners;
    MenuListener m_rewardListener;
    bool m_initialBannerCheckDone = false;

    std::mutex m_queueMutex;
    std::vector<std::function<void(CAdPointCutManager&)>> m_queue;
};

/// For the platform's ad views when one of their full-screen views closes; queued to the game thread.
void AdPointCutRefreshRewards(const char* networkKey);
/// The interstitial state of the ad view: 1 on screen, 2 closed (0, requested, changes nothing).
void AdInterstitialStateChanged(int state);

/// Credit cash earned from each reward source. An amount below 1 credits nothing.
void CreditOfferWallReward(int amount);
void CreditAdSpaceReward(int amount);
void CreditVideoReward(int amount);
/// The mediation network's currency account; may be called from another thread, and is queued to the game thread.
void CreditMediationReward(int amount);
void CreditHouseOfferReward(int amount);
