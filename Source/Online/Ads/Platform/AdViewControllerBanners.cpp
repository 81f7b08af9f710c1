/*
 * Gets a banner on screen and takes it off again. showBanner asks the ad server for a list of
 * networks, and the reply is worked through one keyword at a time: each failed load moves on to
 * the next entry until a banner loads or the list runs out. adType holds the entry being tried,
 * and m_bannerIsVisible turns true only when a banner has loaded, which decides whether later
 * failures, hides and rotations take effect. The web banner also filters its own navigation, and
 * its links can start a video, open the in-game browser or run a game command.
 */
#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdDevice.h"
#include "Online/Ads/Platform/AdViewController.h"
#include "Online/Ads/Platform/InGameBrowser.h"
#include "Online/CAdLinkHandler.h"

#include <array>
#include <cmath>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

struct Size
{
    float width = 0.0f;
    float height = 0.0f;
};

/// The banner view of each type on a phone and on a tablet.
Size BannerSize(int32_t type, bool tablet)
{
    // The type only matters on a tablet, as phones get 320 x 50 throughout. Types without a case
    // of their own share the default size.
    switch (type)
    {
    case AdViewController::kBannerWeb: return tablet ? Size{576, 90} : Size{320, 50};
    case AdViewController::kBannerOfferWall: return tablet ? Size{768, 90} : Size{320, 50};
    default: return tablet ? Size{728, 90} : Size{320, 50};
    }
}

/// A transform as the banner layout builds it: a rotation first, then translations in the rotated frame.
struct Placement
{
    float angle = 0.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // Offsets simply add up, because PlaceBanner applies the rotation once to their sum. Chained
    // calls can therefore be split or reordered without changing the result.
    Placement& translate(float x, float y)
    {
        tx += x;
        ty += y;
        return *this;
    }
};

}  // namespace

// Joins labels and values with underscores: ids A, B and C give
// "TAPJOYAPPID_A_TAPJOYSECRET_B_FLURRY_C". The result contains the offer wall secret, so keep it
// out of the log.
std::string AdViewController::QaInfoBanner()
{
    const AdDeployment& ids = AdDeployment::Shared();
    return "TAPJOYAPPID_" + ids.offerWallAppId + "_TAPJOYSECRET_" + ids.offerWallSecret + "_FLURRY_" +
           ids.analyticsApiKey;
}

// Returns true only when the request for the network list was started; no banner is on screen yet
// at that point. Product code, offsets and alignment are stored before the paying gate, so even a
// refused call changes them.
bool AdViewController::showBanner(int32_t languageIndex, const std::string& productCode, int32_t x, int32_t y,
                                  int32_t alignment, int32_t orientation)
{
    GAME_CODE = productCode;
    m_x = x;
    m_y = y;
    currentAlign = alignment;
    if (!passesPayingGate(false))
        return false;
    // Only 3 and 4 replace the stored orientation; with other values the banner keeps the one set
    // earlier.
    if (orientation == 3 || orientation == 4)
        currentOrientation = orientation;
    const AdDevice device = AdDevice::Current();
    AdLink::Query shown;
    shown.add("game_code", productCode)
        .add("udid", device.macAddress)
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId)
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("lg", AdLink::LanguageCode(clampLanguage(languageIndex)));
    // Two queries grow from the same start: the one that is sent gets qainf, while the one that is
    // logged does not, because qainf carries the secret.
    AdLink::Query query = shown;
    query.add("qainf", QaInfoBanner()).add("game_ver", gameVersion).add("qzx_rev", "2");
    shown.add("game_ver", gameVersion).add("qzx_rev", "2");
    LogInfo("AD script(showBanner): URL: %s", shown.text().value_or("").c_str());
    const auto carriage = query.carriage(AdLink::LinkKey());
    return carriage && send(Request::Banner, "/redir/appleads.php", *carriage);
}

void AdViewController::bannerListAnswered(const std::string& text)
{
    LogInfo("AD script: Script data: %s", text.c_str());
    adTypeEnumer = SplitAtBars(text);
    showBannerUsingAdTypeEnumerator();
}

// Takes keywords off the front until one is known, then returns, leaving the rest of the list for
// bannerDidFailToLoadAD to resume. A network that refuses at once re-enters this method from
// inside showBannerUsingAdType; since each pass removes an entry, the nesting ends with the list.
void AdViewController::showBannerUsingAdTypeEnumerator()
{
    // The position plus one becomes the banner type, for example "TAPJOY" at index 2 gives 3. The
    // order must stay in step with the kBanner constants.
    static constexpr std::array<const char*, 5> kKeywords = {"APPLE", "CORVANTI", "TAPJOY", "FLURRY", "BURSTLY"};
    while (adTypeEnumer && !adTypeEnumer->empty())
    {
        const std::string keyword = std::move(adTypeEnumer->front());
        adTypeEnumer->pop_front();
        LogInfo("showBannerUsingAdTypeEnumerator : %s", keyword.c_str());
        for (size_t i = 0; i < kKeywords.size(); ++i)
            if (keyword == kKeywords[i])
            {
                showBannerUsingAdType(static_cast<int32_t>(i) + 1);
                return;
            }
        LogInfo("AD script: Warning! Unknown AD type found! %s", keyword.c_str());
    }
    // Nothing is left to try, so the list is dropped and the frame emptied.
    adTypeEnumer.reset();
    m_bannerFrame = {};
}

void AdViewController::showBannerUsingAdType(int32_t type)
{
    // Set before the network is asked, because a refusal runs bannerDidFailToLoadAD straight away
    // and that method reads adType.
    adType = type;
    using Kind = host::AdNetworkKind;
    const auto ask = [this](Kind kind) {
        host::AdNetwork* network = host::FindAdNetwork(kind);
        // A network that the desktop lacks has no banner to give.
        if (network == nullptr || !network->show(host::AdFormat::Banner, ""))
            bannerDidFailToLoadAD();
    };
    switch (type)
    {
    case kBannerPlatform:
        LogInfo("Try to load new iAd banner!");
        ask(Kind::PlatformBanner);
        break;
    case kBannerWeb:
        // An open web banner is left alone, whether it is still loading or already shown;
        // hideBanner or a failed load has to close it first.
        if (corvantiAdView.isOpen())
        {
            LogInfo("corvantiAdView already displayed. Did you called hidebanner?");
            return;
        }
        {
            host::WebViewEvents events;
            events.shouldLoad = [this](const host::WebNavigation& navigation) {
                return webBannerShouldLoad(navigation);
            };
            // Runs for each page the banner view finishes, not just the first. bannerDidLoadAD
            // ignores repeats, and if a video is open the event also counts as its sign of a
            // working connection.
            events.loadFinished = [this] {
                bannerDidLoadAD();
                if (m_isInVideoAd)
                    videoAdLoaded();
            };
            // An interrupted load is not a failure of the network, so it must not advance the
            // list.
            events.loadFailed = [this](const host::WebLoadError& error) {
                if (error.interrupted)
                    return;
                LogInfo("corvantiAd: Did fail to receive ad!%s", error.description.c_str());
                bannerDidFailToLoadAD();
            };
            corvantiAdView.open(std::move(events), {0, 0, 0, 0});
        }
        loadCorvantiBanner();
        break;
    case kBannerOfferWall: ask(Kind::OfferWall); break;
    case kBannerAnalytics: break;
    case kBannerMediation: ask(Kind::Mediation); break;
    default: break;
    }
}

// Loads or reloads the banner page in a view that is already open, and does nothing otherwise.
// Callers that have just closed a video can therefore call it without checking.
void AdViewController::loadCorvantiBanner()
{
    if (!corvantiAdView.isOpen())
        return;
    const std::string& server = AdDeployment::Shared().adServer;
    const AdDevice device = AdDevice::Current();
    AdLink::Query query;
    query.add("from", GAME_CODE)
        .add("lg", game_lang)
        .add("udid", device.macAddress)
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId)
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("country", device.country)
        .add("game_ver", gameVersion)
        .add("video", "1")
        .add("qzx_rev", "2");
    const auto carriage = query.carriage(AdLink::LinkKey());
    // The link stays empty when no server is configured or the query could not be packed. The
    // ingamebrowser flag is appended outside the packed part.
    const std::string link = server.empty() || !carriage
                                 ? std::string()
                                 : server + "/redir/ads/appleads_view.php?" + *carriage + "&ingamebrowser=1";
    LogInfo("corvanti ad link = %s", link.c_str());
    if (link.empty())
    {
        // Posted rather than called directly: this method also runs inside the view's own
        // navigation handler, and the failure path closes that view.
        host::RunLoop::Main().Post([this] { bannerDidFailToLoadAD(); });
        return;
    }
    corvantiAdView.view()->Load({link, "GET", "", {}});
}

void AdViewController::bannerDidLoadAD()
{
    if (m_bannerIsVisible)
        return;
    if (adType == kBannerMediation)
        resumeAd();
    // Must be set before setBannerOrientation, which for an invisible banner only stores the value
    // and places nothing.
    m_bannerIsVisible = true;
    setBannerOrientation(currentOrientation);
    if (adType == kBannerWeb)
        corvantiAdView.show();
}

// A failure that arrives while a banner is visible is ignored, so a later page that fails to load
// does not take the banner away.
void AdViewController::bannerDidFailToLoadAD()
{
    if (m_bannerIsVisible)
        return;
    // Without this close, a later web entry would find the view still open and give up.
    if (adType == kBannerWeb)
        corvantiAdView.close();
    showBannerUsingAdTypeEnumerator();
}

// Decides on each address the web banner wants to open. True lets the view load it, which happens
// only for the listed pages of the ad server; all else is handled here or passed to OpenOutside,
// and the view stays where it is.
bool AdViewController::webBannerShouldLoad(const host::WebNavigation& navigation)
{
    const std::string& url = navigation.url;
    const AdDeployment& deployment = AdDeployment::Shared();
    std::string rest;
    // Store addresses are tested first, so they leave the game even if they would also match a
    // prefix below.
    if (deployment.isStoreAddress(url, true))
    {
        removeVideoAd();
        loadCorvantiBanner();
        AdPages::OpenOutside(url);
        return false;
    }
    const std::string& server = deployment.adServer;
    // The checks for an empty server and website matter: with an empty base, the prefix would
    // shrink to a bare path such as "/signal-back" and match addresses of no configured host.
    const bool inside = (!server.empty() && (url.starts_with(server + "/redir/ads/ads_server_click") ||
                                             url.starts_with(server + "/redir/ads/appleads_view") ||
                                             url.starts_with(server + "/redir/?from=") ||
                                             url.starts_with(server + "/redir/ads/ads_server_video"))) ||
                        (!deployment.website.empty() && url.starts_with(deployment.website + "/signal-back")) ||
                        url.starts_with("video:") || url.starts_with("browser:") || url.starts_with("goto:");
    if (!inside)
    {
        removeVideoAd();
        loadCorvantiBanner();
        AdPages::OpenOutside(url);
        return false;
    }
    if (AdPages::TakePrefix(url, "video:", &rest))
    {
        showVideoAdFromURL(rest);
        return false;
    }
    if (!deployment.website.empty() && url.starts_with(deployment.website + "/signal-back"))
    {
        removeVideoAd();
        return false;
    }
    if (AdPages::TakePrefix(url, "goto:", &rest))
    {
        // A handled command is never loaded: the banner it came from is gone.
        CAdLinkHandler::handleLinkCommand(rest.c_str());
        removeVideoAd();
        hideBanner();
        return false;
    }
    if (AdPages::TakePrefix(url, "browser:", &rest))
    {
        InGameBrowser& browser = InGameBrowser::sharedInGameBrowser();
        // Version and base link are handed over before show, so the browser has both when it
        // opens.
        browser.setGameVersion(gameVersion);
        browser.setBaseLink(rest);
        browser.show();
        return false;
    }
    return true;
}

// hideBanner raises this flag, and a mediation banner that loads lowers it again through resumeAd.
void AdViewController::pauseAd()
{
    _isPauseAd = true;
}

void AdViewController::resumeAd()
{
    _isPauseAd = false;
}

// Acts only on a banner that has loaded. The network to hide is chosen by adType, so adType may be
// cleared only after the loop.
void AdViewController::hideBanner()
{
    if (!m_bannerIsVisible)
        return;
    using Kind = host::AdNetworkKind;
    for (const auto& [type, kind] :
         {std::pair{kBannerPlatform, Kind::PlatformBanner}, std::pair{kBannerOfferWall, Kind::OfferWall},
          std::pair{kBannerMediation, Kind::Mediation}})
        if (adType == type)
            if (host::AdNetwork* network = host::FindAdNetwork(kind))
                network->hide(host::AdFormat::Banner);
    if (corvantiAdView.isOpen())
    {
        LogInfo("Try to hide Corvanti banner!");
        corvantiAdView.close();
    }
    pauseAd();
    m_bannerIsVisible = false;
    adType = kBannerNone;
    m_bannerFrame = {};
}

// Returns the banner's top left corner as the user sees it, or nothing if orientation or alignment
// is outside 1 to 4. W and H are the upright screen's sides in all orientations; bw and bh are the
// banner's.
std::optional<host::Point> AdViewController::PlaceBanner(int32_t alignment, int32_t orientation, float x, float y,
                                                         float bw, float bh, float W, float H)
{
    if (orientation < 1 || orientation > 4 || alignment < 1 || alignment > 4)
        return std::nullopt;
    const int o = orientation;
    Placement p;
    switch (alignment)
    {
    // Centred along the top edge. With W = 320, H = 480, a 320 x 50 banner and zero offsets,
    // orientation 3 gives (80, 0).
    case 1:
        if (o == 1)
            p.translate(x + (W - bw) / 2, y);
        else if (o == 2)
            p = {kPi}, p.translate(x - W / 2, y).translate(bw / 2, -(H - bh));
        else if (o == 3)
            p = {kPi / 2}, p.translate(x + (H - bw) / 2, y - W).translate((bw - bh) / 2, (bw + bh) / 2);
        else
            p = {-kPi / 2}, p.translate((H - bw) / 2 + x - H, y).translate((bw + bh) / 2, -(bw - bh) / 2);
        break;
    // x and y play no part in this alignment.
    case 2:
        if (o == 3)
            p = {kPi / 2}, p.translate(W - bh / 2, -(W - bh) / 2);
        else if (o == 4)
            p = {-kPi / 2}, p.translate(-(W - bh) / 2, -(W - bh) / 2);
        break;
    // x and y are the corner itself, whatever the orientation.
    case 3:
        if (o == 1)
            p.translate(x, y);
        else if (o == 2)
            p = {kPi}, p.translate(x - W, y - H).translate(bw, bh);
        else if (o == 3)
            p = {kPi / 2}, p.translate(x, y - W).translate((bw - bh) / 2, (bw + bh) / 2);
        else
            p = {-kPi / 2}, p.translate(x - H, y).translate((bw + bh) / 2, -(bw - bh) / 2);
        break;
    // Alignment 4, the only value left after the check above: centred along the bottom edge, where
    // a negative y moves the banner up. The same 320 x 50 banner in orientation 3 lands at (80,
    // 270).
    default:
        if (o == 1)
            p.translate(x + W / 2, H + y).translate(-bw / 2, -bh);
        else if (o == 2)
            p = {kPi}, p.translate(x - W / 2, y).translate(bw / 2, 0);
        else if (o == 3)
            p = {kPi / 2}, p.translate(x + H / 2, y).translate(-bh / 2, (bw - bh) / 2);
        else
            p = {-kPi / 2}, p.translate(x - H / 2, W + y).translate(bh / 2, -(bw + bh) / 2);
        break;
    }
    // The view keeps its centre (bw/2, bh/2); the transform turns it about that centre on the upright screen.
    const float cosA = std::round(std::cos(p.angle));
    // Rounding turns the tiny float errors of quarter turns into exact 0, 1 or -1, which keeps the
    // corners free of drift.
    const float sinA = std::round(std::sin(p.angle));
    // Starts far beyond any screen, so the first corner replaces it. All four corners are compared
    // because rotation changes which one ends up top left.
    float left = 1e9f;
    float top = 1e9f;
    for (const auto& [cx, cy] : {std::pair{0.0f, 0.0f}, {bw, 0.0f}, {0.0f, bh}, {bw, bh}})
    {
        const float lx = cx - bw / 2 + p.tx;
        const float ly = cy - bh / 2 + p.ty;
        const float sx = bw / 2 + cosA * lx - sinA * ly;
        const float sy = bh / 2 + sinA * lx + cosA * ly;
        // The upright screen's point in the user's frame of the orientation.
        float ux = sx;
        float uy = sy;
        // For W = 320, the upright point (50, 80) becomes (80, 270) in orientation 3.
        if (o == 2)
            ux = W - sx, uy = H - sy;
        else if (o == 3)
            ux = sy, uy = W - sx;
        else if (o == 4)
            ux = H - sy, uy = sx;
        left = std::min(left, ux);
        top = std::min(top, uy);
    }
    return host::Point{left, top};
}

void AdViewController::setBannerOrientation(int32_t orientation)
{
    if (orientation < 1 || orientation > 4)
        return;
    // Kept for later: bannerDidLoadAD applies the stored orientation once a banner has loaded.
    if (!m_bannerIsVisible)
    {
        currentOrientation = orientation;
        return;
    }
    const AdDevice device = AdDevice::Current();
    const Size size = BannerSize(adType, device.isTablet);
    const std::optional<host::Point> corner =
        PlaceBanner(currentAlign, orientation, static_cast<float>(m_x), static_cast<float>(m_y), size.width,
                    size.height, device.screenWidth, device.screenHeight);
    if (!corner)
    {
        LogInfo("Wrong align mode!");
        return;
    }
    // Stored only after placement succeeded, so a wrong alignment leaves both the old orientation
    // and the old frame.
    currentOrientation = orientation;
    m_bannerFrame = {corner->x, corner->y, size.width, size.height};
    if (adType == kBannerWeb)
        corvantiAdView.setFrame(m_bannerFrame);
}
