/*
 * Runs the free cash offers, the cinema and the full-screen video ad. Free cash and cinema each
 * ask the server for a list of providers and then try the entries in order until one opens; a free
 * cash check stops at noting whether offers exist. The flags for running requests, remaining lists
 * and open offers are shared, so that a second request is refused while one is under way. The
 * video ad is separate: it opens from a link in the web banner, is guarded by a repeating timer,
 * and is taken down by removeVideoAd.
 */
#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdDevice.h"
#include "Online/Ads/Platform/AdTexts.h"
#include "Online/Ads/Platform/AdViewController.h"
#include "Online/CAdPointCutManager.h"
#include "host/Alerts.h"

namespace
{

// Seconds between watchdog checks, and so also the time a video page has to load before it is
// given up.
constexpr double kVideoWatchdogSeconds = 20.0;

}  // namespace

// Labels and ids are joined by underscores, as in QaInfoBanner but for more networks. The string
// includes the offer wall secret.
std::string AdViewController::QaInfoFreeCash()
{
    const AdDeployment& ids = AdDeployment::Shared();
    return "FLURRYAPIKEY_" + ids.analyticsApiKey + "_TAPJOYAPPID_" + ids.offerWallAppId + "_TAPJOYSECRET_" +
           ids.offerWallSecret + "_ADCOLONY_APPID_" + ids.rewardedVideoAppId + "_ADCOLONY_ZONEID_" +
           ids.rewardedVideoZoneId + "_BURSTLY_PUBID_" + ids.mediationPublisherId + "_BURSTLY_OFFERWALL_ZONEID_" +
           ids.mediationOfferWallZoneId + "_BURSTLY_OFFERBANNER_ZONEID_" + ids.mediationBannerZoneId +
           "_BURSTLY_INTERSTITIAL_ZONEID_" + ids.mediationInterstitialZoneId + "_CHARTBOOST_APPID_" +
           ids.interstitialAdsAppId;
}

// Asks for offers and opens one when the answer comes. True means only that the request was
// started.
bool AdViewController::showFreeCash(int32_t languageIndex, const std::string& productCode, int32_t orientation)
{
    // A refused call leaves the flags as they were, so availability reads as the last answer gave it.
    if (myConnectionFreeCash.exists() || freeCashTypeEnumer || _isInShowFreeCash || _isCallToFreeCashActive)
        return false;
    isFreeCashRequestForCheck = false;
    isFreeCashAvailable = false;
    return sendFreeCashRequest(languageIndex, productCode, orientation);
}

// Asks the same question as showFreeCash under the same conditions, but the answer only updates
// isFreeCashAvailable and brings up no offer or alert.
bool AdViewController::checkFreeCash(int32_t languageIndex, const std::string& productCode, int32_t orientation)
{
    if (myConnectionFreeCash.exists() || freeCashTypeEnumer || _isInShowFreeCash || _isCallToFreeCashActive)
        return false;
    isFreeCashRequestForCheck = true;
    return sendFreeCashRequest(languageIndex, productCode, orientation);
}

// Shared by both callers, which must set isFreeCashRequestForCheck first, as it selects the log
// text here and the handling of the answer later. Orientation and product code are stored even if
// the request then fails to start.
bool AdViewController::sendFreeCashRequest(int32_t languageIndex, const std::string& productCode, int32_t orientation)
{
    isFreeCashRequestActive = true;
    currentOrientation = orientation;
    GAME_CODE = productCode;
    const AdDevice device = AdDevice::Current();
    AdLink::Query shown;
    shown.add("game_code", productCode)
        .add("udid", device.macAddress)
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId)
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("lg", AdLink::LanguageCode(clampLanguage(languageIndex)))
        .add("freecash", "1");
    AdLink::Query query = shown;
    query.add("qainf", QaInfoFreeCash()).add("game_ver", gameVersion).add("qzx_rev", "2");
    // The identifiers carry secrets: the log line leaves them out.
    shown.add("game_ver", gameVersion).add("qzx_rev", "2");
    LogInfo(isFreeCashRequestForCheck ? "AD script(check freecash): URL: %s" : "AD script(freecash): URL: %s",
            shown.text().value_or("").c_str());
    const auto carriage = query.carriage(AdLink::LinkKey());
    // The running flag is set only while a request really runs, so that a failed start blocks nothing.
    if (!carriage || !send(Request::FreeCash, "/redir/appleads.php", *carriage))
    {
        isFreeCashRequestActive = false;
        return false;
    }
    _isCallToFreeCashActive = true;
    return true;
}

// An answer starting with "FREE:" means offers exist, and the text after those 5 characters is the
// provider list: "FREE:FLURRY" leaves "FLURRY". Other text means there are none, which the player
// is told only if this was not a check.
void AdViewController::freeCashAnswered(const std::string& text)
{
    isFreeCashRequestActive = false;
    // Cleared whatever the answer says; left set, it would block further free cash and cinema
    // requests.
    _isCallToFreeCashActive = false;
    if (text.starts_with("FREE:"))
    {
        isFreeCashAvailable = true;
        if (!isFreeCashRequestForCheck)
        {
            LogInfo("scriptData free cash = %s", text.c_str() + 5);
            freeCashTypeEnumer = SplitAtBars(text.substr(5));
            showFreeCashTypeEnumerator();
            LogInfo("finish");
        }
    }
    else if (!isFreeCashRequestForCheck)
        showNoFreeCashAlert();
}

void AdViewController::showNoFreeCashAlert()
{
    host::ShowAlert(
        {"", std::string(AdTexts::NoFreeCash(_game_lang)), {std::string(AdTexts::Ok(_game_lang))}, nullptr});
}

// Tries providers in the server's order, using the table to turn a keyword into the method that
// opens it. An unknown keyword and a provider that refuses are treated alike: both are logged and
// skipped.
void AdViewController::showFreeCashTypeEnumerator()
{
    struct Offer
    {
        const char* keyword;
        bool (AdViewController::*open)();
    };
    static constexpr Offer kOffers[] = {
        {"FLURRY", &AdViewController::showFlurryClip},
        {"TAPVIDEO", &AdViewController::showTapjoyOffers},
        {"ADCOLONY", &AdViewController::showAdColonyVideo},
        {"BURSTLY", &AdViewController::showBurstlyOffersWall},
        {"CV_VIDEOSWALL", &AdViewController::showCorvantiOffers},
        {"CV_DIRECTVIDEOS", &AdViewController::showCorvantiVideo},
    };
    while (freeCashTypeEnumer)
    {
        // Reached when each entry was tried without success, or the list was empty from the start.
        // The reset also lets new requests through again, since they are refused while a list
        // exists.
        if (freeCashTypeEnumer->empty())
        {
            showNoFreeCashAlert();
            freeCashTypeEnumer.reset();
            return;
        }
        const std::string keyword = std::move(freeCashTypeEnumer->front());
        freeCashTypeEnumer->pop_front();
        LogInfo("showFreeCashUsingAdTypeEnumerator : %s", keyword.c_str());
        bool opened = false;
        for (const Offer& offer : kOffers)
            if (keyword == offer.keyword)
            {
                opened = (this->*offer.open)();
                break;
            }
        // The list is not dropped here, so the remaining entries stay available, and until it is
        // reset new free cash and cinema requests are refused.
        if (opened)
            return;
        LogInfo("freecash script: Warning!  %s not known", keyword.c_str());
    }
}

// A network that is not present counts as a refusal, which sends the enumerator on to the next
// provider.
bool AdViewController::showFreeCashOffer(host::AdNetworkKind kind, host::AdFormat format, const char* space)
{
    host::AdNetwork* network = host::FindAdNetwork(kind);
    return network != nullptr && network->show(format, space);
}

bool AdViewController::showFlurryClip()
{
    // Raised before the call so that it is already set while show runs, and lowered again if the
    // network refuses.
    _flurryCallActive = true;
    if (showFreeCashOffer(host::AdNetworkKind::Analytics, host::AdFormat::Interstitial, "UNIQUE_HOOK_1"))
        return true;
    _flurryCallActive = false;
    return false;
}

bool AdViewController::showTapjoyOffers()
{
    if (!showFreeCashOffer(host::AdNetworkKind::OfferWall, host::AdFormat::OfferWall, ""))
        return false;
    // The offer wall is on screen as soon as it is asked for.
    _isInShowFreeCash = true;
    // This provider drops the list itself; _isInShowFreeCash takes over the job of holding back
    // new requests.
    freeCashTypeEnumer.reset();
    return true;
}

bool AdViewController::showAdColonyVideo()
{
    return showFreeCashOffer(host::AdNetworkKind::RewardedVideo, host::AdFormat::Video, "1");
}

bool AdViewController::showBurstlyOffersWall()
{
    return showFreeCashOffer(host::AdNetworkKind::Mediation, host::AdFormat::OfferWall, "");
}

// Differs from the two methods below only in the last argument. No result is read from showOnView,
// so true is returned regardless and the enumerator stops here.
bool AdViewController::showCorvantiOffers()
{
    CorvantiInterstitial::sharedCorvantiInterstitial().showOnView(_game_lang, GAME_CODE, gameVersion, 1);
    return true;
}

bool AdViewController::showCorvantiVideo()
{
    CorvantiInterstitial::sharedCorvantiInterstitial().showOnView(_game_lang, GAME_CODE, gameVersion, 2);
    return true;
}

bool AdViewController::showCorvantiCinema()
{
    CorvantiInterstitial::sharedCorvantiInterstitial().showOnView(_game_lang, GAME_CODE, gameVersion, 3);
    return true;
}

// Refused while free cash or another cinema request is busy. The product code is kept in GAME_CODE
// because showCorvantiCinema reads it once the list is processed.
bool AdViewController::showCinemaOnView(int32_t languageIndex, const std::string& productCode)
{
    if (myConnectionCinema.exists() || freeCashTypeEnumer || _isInShowFreeCash || _isCallToFreeCashActive ||
        _isCallToCinemaActive || _isInCinema)
        return false;
    GAME_CODE = productCode;
    const AdDevice device = AdDevice::Current();
    AdLink::Query query;
    query.add("game_code", productCode)
        .add("udid", device.macAddress)
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId)
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("lg", AdLink::LanguageCode(clampLanguage(languageIndex)))
        .add("cinema", "1")
        .add("game_ver", gameVersion)
        .add("qzx_rev", "2");
    // The query is logged whole, as it has no qainf entry and so no secret.
    LogInfo("AD script: URL: %s", query.text().value_or("").c_str());
    const auto carriage = query.carriage(AdLink::LinkKey());
    if (!carriage || !send(Request::Cinema, "/redir/appleads.php", *carriage))
        return false;
    // Set only after a successful start, so a failed one does not block the next attempt.
    _isCallToCinemaActive = true;
    return true;
}

// Skips entries until "CORVANTI" comes up, and that one always opens. When the list runs out, it
// is dropped and the cinema flag cleared, with no alert to the player.
void AdViewController::showCinemaTypeEnumerator()
{
    while (cinemaTypeEnumer)
    {
        if (cinemaTypeEnumer->empty())
        {
            cinemaTypeEnumer.reset();
            _isInCinema = false;
            return;
        }
        const std::string keyword = std::move(cinemaTypeEnumer->front());
        cinemaTypeEnumer->pop_front();
        LogInfo("showCinemaTypeEnumerator : %s", keyword.c_str());
        if (keyword == "CORVANTI" && showCorvantiCinema())
            return;
    }
}

// Sends a report and ignores whether it could be started. GAME_CODE must have been set by an
// earlier banner, free cash or cinema call.
void AdViewController::cappVideoForProvider(const std::string& provider)
{
    const AdDevice device = AdDevice::Current();
    AdLink::Query query;
    query.add("game", GAME_CODE)
        .add("udid", device.macAddress)
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId)
        .add("provider", provider);
    if (const auto carriage = query.carriage(AdLink::LinkKey()))
        send(Request::Capping, "/redir/ads_capping.php", *carriage);
}

// Opens one video at a time, and only with a valid stored orientation. No loadFailed handler is
// set, so a page that cannot load is left to the watchdog.
void AdViewController::showVideoAdFromURL(const std::string& url)
{
    if (m_isInVideoAd || currentOrientation < 1 || currentOrientation > 4)
        return;
    host::WebViewEvents events;
    events.loadFinished = [this] { videoAdLoaded(); };
    videoView.open(std::move(events), {0, 0, 0, 255});
    const AdDevice device = AdDevice::Current();
    // Orientations 3 and 4 swap the upright sides: a 320 x 480 screen gives a 480 x 320 view, with
    // the close button starting at x = 427.
    const bool landscape = currentOrientation >= 3;
    const float width = landscape ? device.screenHeight : device.screenWidth;
    const float height = landscape ? device.screenWidth : device.screenHeight;
    videoView.setFrame({0.0f, 0.0f, width, height});
    // The close button is drawn here rather than downloaded, so that nothing waits for an image host.
    videoCloseButton = std::make_unique<host::Button>();
    videoCloseButton->SetTitle("\u2715");
    const host::WebViewFrame close = AdWebPage::ToWindow({width - 53.0f, 0.0f, 53.0f, 50.0f});
    videoCloseButton->SetFrame({static_cast<float>(close.x), static_cast<float>(close.y),
                                static_cast<float>(close.width), static_cast<float>(close.height)});
    // Stays hidden until videoAdLoaded reports a finished page.
    videoCloseButton->hidden = true;
    // The dismissal is posted because it destroys this button, which must not happen while its own
    // handler is still running.
    videoCloseButton->AddTarget(host::ControlEvent::TouchUpInside, [this](host::Button&) {
        host::RunLoop::Main().Post([this] { dismissVideoAdAction(); });
    });
    host::PresentedViews().AddSubview(*videoCloseButton);
    connection_was_ok = false;
    videoTimer = host::RunLoop::Main().AddTimer(kVideoWatchdogSeconds, host::RunLoop::Repeat::Interval,
                                                [this] { videoWatchdog(); });
    // Has to be set before the load starts, since videoAdLoaded ignores events while it is false.
    m_isInVideoAd = true;
    videoView.show();
    videoView.view()->Load({url, "GET", "", {}});
}

// May be called by the video's own view or by the web banner's; late calls after the video has
// closed have no effect.
void AdViewController::videoAdLoaded()
{
    if (!m_isInVideoAd)
        return;
    connection_was_ok = true;
    if (videoCloseButton)
        videoCloseButton->hidden = false;
}

// The timer keeps firing while the video is open, but does nothing once a page has loaded.
// Otherwise it alerts the player and closes the video, which also cancels the timer, so the alert
// appears once.
void AdViewController::videoWatchdog()
{
    if (connection_was_ok)
        return;
    host::ShowAlert(
        {"", std::string(AdTexts::NoInternetVideo(_game_lang)), {std::string(AdTexts::Ok(_game_lang))}, nullptr});
    removeVideoAd();
}

void AdViewController::dismissVideoAdAction()
{
    // Tested again because the action was posted: a second quick tap may arrive after the video
    // has gone.
    if (!m_isInVideoAd)
        return;
    // The page is told to stop before its view is closed, and its reply is ignored.
    if (videoView.view())
        videoView.view()->Evaluate("exitVideo();", [](std::optional<std::string>) {});
    removeVideoAd();
    loadCorvantiBanner();
}

// The single place where a video is taken down. Calling it with none open is harmless, which the
// banner's navigation code relies on.
void AdViewController::removeVideoAd()
{
    if (!m_isInVideoAd)
        return;
    videoView.close();
    videoCloseButton.reset();
    m_isInVideoAd = false;
    // Zero stands for no timer. Without the cancel, the repeating watchdog would go on firing
    // after the video has closed.
    if (videoTimer != 0)
        host::RunLoop::Main().CancelTimer(videoTimer);
    videoTimer = 0;
}
