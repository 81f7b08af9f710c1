#pragma once

#include "Online/Ads/Platform/AdHttp.h"
#include "Online/Ads/Platform/AdWebPage.h"
#include "Online/Ads/Platform/CorvantiInterstitial.h"
#include "host/AdNetworks.h"
#include "host/RunLoop.h"
#include "host/Views.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

/// The platform side of the ads: asks the maker's ad server which networks to use, in which order, for banners,
/// interstitials, free cash and cinema, and tries them one after the other until one shows something. The outside
/// networks are `host::AdNetwork`s; a network that is not installed (on the desktop, none is) counts as an unknown
/// keyword and is skipped. The maker's own web ads ("CORVANTI", "CV_VIDEOSWALL", "CV_DIRECTVIDEOS") always exist.
/// Everything runs on the run loop's thread.
class AdViewController final : public CorvantiInterstitialDelegate, public host::AdNetworkListener
{
public:
    using InterstitialCallback = void (*)(int32_t code);

    /// Interstitial states; each reports its code to the game's callback on entry (states 2 and 3 report none).
    enum InterstitialState : int32_t
    {
        kInterstitialIdle = 0,       ///< code 2
        kInterstitialRequested = 1,  ///< code 0
        kInterstitialTrying = 2,
        kInterstitialAsked = 3,
        kInterstitialOnScreen = 4,  ///< code 1
    };

    /// Banner types, from the ad server's keywords.
    enum BannerType : int32_t
    {
        kBannerNone = 0,
        kBannerPlatform = 1,   ///< "APPLE"
        kBannerWeb = 2,        ///< "CORVANTI"
        kBannerOfferWall = 3,  ///< "TAPJOY"
        kBannerAnalytics = 4,  ///< "FLURRY": recognised, requests nothing
        kBannerMediation = 5,  ///< "BURSTLY"
    };

    static AdViewController& sharedAdViewController();

    // Start and interstitials.
    void initParteners(int32_t languageIndex, const std::string& gameVersion, const std::string& productCode);
    bool showInterstitialOnView(int32_t languageIndex, const std::string& productCode,
                                const std::optional<std::string>& tags = std::nullopt);
    bool showInterstitialWithTags(const std::string& tags);
    void setInterstitialChangeStateCallback(InterstitialCallback callback)
    {
        interstitialsChangeStateCallback = callback;
    }
    int32_t getInterstitialsState() const;
    int32_t getInterstitialState() const { return currentInterstitialState; }
    void setIsPAU(bool paying);

    // Free cash, cinema and the video ad.
    bool checkFreeCash(int32_t languageIndex, const std::string& productCode, int32_t orientation);
    bool showFreeCash(int32_t languageIndex, const std::string& productCode, int32_t orientation);
    bool getIsFreeCashAvailable() const { return !isFreeCashRequestActive && isFreeCashAvailable; }
    bool isInShowFreeCash() const { return _isInShowFreeCash; }
    bool isCallToFreeCashActive() const { return _isCallToFreeCashActive; }
    bool flurryCallActive() const { return _flurryCallActive; }
    bool isCallToCinemaActive() const { return _isCallToCinemaActive; }
    bool isInCinema() const { return _isInCinema; }
    bool showCinemaOnView(int32_t languageIndex, const std::string& productCode);
    void cappVideoForProvider(const std::string& provider);
    void showVideoAdFromURL(const std::string& url);
    void dismissVideoAdAction();
    void removeVideoAd();
    bool isInVideoAd() const { return m_isInVideoAd; }

    // Banners.
    bool showBanner(int32_t languageIndex, const std::string& productCode, int32_t x, int32_t y, int32_t alignment,
                    int32_t orientation);
    void hideBanner();
    void setBannerOrientation(int32_t orientation);
    bool bannerIsVisible() const { return m_bannerIsVisible; }
    int32_t getAdType() const { return adType; }
    /// Where the banner lies: its top-left corner and size in the user's frame of `currentOrientation`, in points.
    host::Rect bannerFrame() const { return m_bannerFrame; }
    /// The banner's top-left corner in the user's frame, for a banner of bw x bh on a portrait screen of W x H, by
    /// the transforms of each alignment; nothing for an alignment or orientation outside 1-4.
    static std::optional<host::Point> PlaceBanner(int32_t alignment, int32_t orientation, float x, float y, float bw,
                                                  float bh, float screenWidth, float screenHeight);

    /// Drops the controller with its requests, lists and flags, as a new start of the process would; for tests.
    static void Reset();

    // The own web interstitial's reports.
    void CorvantiInterstitialDidFinishLoading(int32_t type) override;
    void CorvantiInterstitialDidFailToLoad(int32_t type) override;
    void CorvantiInterstitialEnded(int32_t type) override;

    // The outside networks' reports.
    void adShown(host::AdNetworkKind kind, host::AdFormat format) override;
    void adClosed(host::AdNetworkKind kind, host::AdFormat format) override;
    void adFailed(host::AdNetworkKind kind, host::AdFormat format, const std::string& reason) override;
    void adRewarded(host::AdNetworkKind kind, int amount) override;

private:
    enum class Request
    {
        Banner,
        FreeCash,
        Interstitials,
        Cinema,
        Capping,
        Tracking,
        PauCheck,
    };
    struct Connection
    {
        AdHttp::RequestId id = 0;
        bool exists() const { return id != 0; }
    };
    using KeywordList = std::optional<std::deque<std::string>>;

    AdViewController() = default;
    static std::unique_ptr<AdViewController>& Slot();
    void forget();

    // Requests.
    bool send(Request request, const std::string& path, const std::string& carriage, const std::string& tail = {});
    Connection& connectionFor(Request request);
    void replyArrived(Request request, const AdHttpReply& reply);
    void requestFailed(Request request, const AdHttpReply& reply);
    void requestFinished(Request request, const std::string& text);
    int32_t clampLanguage(int32_t languageIndex);
    void sendStartupReport(int32_t languageIndex, const std::string& productCode);
    void startNetworks();

    // Paying users.
    /// False when the request is to be skipped; the texts name the kind of ad.
    bool passesPayingGate(bool interstitial);
    void checkPAU();
    void payingCheckAnswered(const std::string& text);

    // Interstitials.
    void setInterstitialState(int32_t state);
    void showInterstitialTypeEnumerator();
    void interstitialsAnswered(const std::string& text);
    /// Each network's interstitial, by its keyword; false when the network is not there or cannot even ask.
    bool showNetworkInterstitial(host::AdNetworkKind kind, const char* space);
    bool showCorvantiInterstitial();
    bool showYUMEAd();
    bool showChartBoostInterstitial();
    bool showBurstlyInterstitial();
    bool showTapjoyInterstitial();
    bool showFlurryInterstitial();

    // Free cash and cinema.
    bool sendFreeCashRequest(int32_t languageIndex, const std::string& productCode, int32_t orientation);
    void freeCashAnswered(const std::string& text);
    void showFreeCashTypeEnumerator();
    void showCinemaTypeEnumerator();
    void showNoFreeCashAlert();
    /// Each free-cash offer and the cinema, by keyword; false when the network is not there or cannot even ask.
    bool showFreeCashOffer(host::AdNetworkKind kind, host::AdFormat format, const char* space);
    bool showFlurryClip();
    bool showTapjoyOffers();
    bool showAdColonyVideo();
    bool showBurstlyOffersWall();
    bool showCorvantiOffers();
    bool showCorvantiVideo();
    bool showCorvantiCinema();
    /// Moves the mediation account's new balance into the game as cash.
    void updateLocalBalance(int balance);
    void videoAdLoaded();
    void videoWatchdog();

    // Banners.
    void bannerListAnswered(const std::string& text);
    void showBannerUsingAdTypeEnumerator();
    void showBannerUsingAdType(int32_t type);
    void loadCorvantiBanner();
    void bannerDidLoadAD();
    void bannerDidFailToLoadAD();
    bool webBannerShouldLoad(const host::WebNavigation& navigation);
    void pauseAd();
    void resumeAd();

    /// A reply's list: split at every "|"; an empty text gives one empty keyword.
    static std::deque<std::string> SplitAtBars(const std::string& text);
    static std::string QaInfoBanner();
    static std::string QaInfoFreeCash();

    // Interstitials and start.
    std::string GAME_CODE;
    std::string gameVersion;
    std::string game_lang = "EN";
    int32_t _game_lang = 0;
    int32_t currentInterstitialState = kInterstitialIdle;
    InterstitialCallback interstitialsChangeStateCallback = nullptr;
    KeywordList interstitialTypeEnumer;
    bool _flurryCallActive = false;
    bool _isPAU = false;
    bool _isCheckingPAUConnectionActive = false;
    bool _isCheckingPAUConnectionDone = false;
    bool _excludePAUBanners = false;
    bool _excludePAUInterstitials = false;

    // Free cash and cinema.
    bool _isInShowFreeCash = false;
    bool _isCallToFreeCashActive = false;
    bool _isInCinema = false;
    bool _isCallToCinemaActive = false;
    bool isFreeCashRequestForCheck = false;
    bool isFreeCashRequestActive = false;
    bool isFreeCashAvailable = false;
    KeywordList freeCashTypeEnumer;
    KeywordList cinemaTypeEnumer;
    AdWebPage videoView;
    std::unique_ptr<host::Button> videoCloseButton;
    bool m_isInVideoAd = false;
    bool connection_was_ok = false;
    host::RunLoop::TimerId videoTimer = 0;

    // Banners.
    int32_t adType = kBannerNone;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t currentAlign = 4;
    int32_t currentOrientation = 3;
    bool m_bannerIsVisible = false;
    bool _isPauseAd = false;
    KeywordList adTypeEnumer;
    AdWebPage corvantiAdView;
    host::Rect m_bannerFrame;

    Connection myConnectionBanner;
    Connection myConnectionFreeCash;
    Connection myConnectionInterstitials;
    Connection myConnectionCinema;
    Connection myConnectionCapping;
    Connection trackingConnection;
    Connection pauCheckConnection;
};
