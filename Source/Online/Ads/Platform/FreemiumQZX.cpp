/*
 * Shows a promotion page in a framed window and, separately, asks the ad server to resolve
 * redirect links. showOnView builds the views, shows them at once and then loads the page; a
 * watchdog restarts at each navigation and, if no load finishes in time, raises an alert and
 * closes the window. quitQZXFreemium takes everything down and calls the close hook.
 * openRedirectLinkWithType needs no open window and keeps at most one request that it still tracks
 * in _redirectConnection.
 */
#include "Online/Ads/Platform/FreemiumQZX.h"

#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdDevice.h"
#include "Online/Ads/Platform/AdTexts.h"
#include "host/Alerts.h"

namespace
{

constexpr double kWatchdogSeconds = 15.0;
constexpr int kRedirectTimeoutSeconds = 15;

struct Size
{
    float width = 0.0f;
    float height = 0.0f;
};

/// The frame pictures' sizes in pixels; a phone shows them at half size.
Size FrameImageSize(bool tablet, bool landscape)
{
    if (tablet)
        return landscape ? Size{792.0f, 520.0f} : Size{516.0f, 790.0f};
    return landscape ? Size{914.0f, 580.0f} : Size{600.0f, 904.0f};
}

/// Where the page lies in the frame, and its size, in points.
host::Rect PageInFrame(bool tablet, bool landscape)
{
    if (tablet)
        return landscape ? host::Rect{21, 88, 750, 410} : host::Rect{15, 86, 486, 680};
    return landscape ? host::Rect{10, 48, 437, 242} : host::Rect{10, 50, 280, 392};
}

host::Rect WindowRect(const host::Rect& landscapePoints)
{
    const host::WebViewFrame frame = AdWebPage::ToWindow(landscapePoints);
    return {static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.width),
            static_cast<float>(frame.height)};
}

}  // namespace

FreemiumQZX& FreemiumQZX::sharedFreemiumQZX()
{
    static FreemiumQZX instance;
    return instance;
}

// Empty when there is no ad server or when the query has no carriage; showOnView then leaves the
// ending to the watchdog.
std::string FreemiumQZX::getFreemiumQZXLink() const
{
    const std::string& server = AdDeployment::Shared().adServer;
    if (server.empty())
        return {};
    const AdDevice device = AdDevice::Current();
    AdLink::Query query;
    query.add("from", device.productCode())
        .add("country", device.country)
        .add("lg", AdLink::LanguageCode(_languageIndex))
        .add("udid", device.macAddress)
        .add("ver", _gameVersion)
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId);
    LogDebug("%s", query.text().value_or("").c_str());
    const auto carriage = query.carriage(AdLink::LinkKey());
    return carriage ? server + "/redir/freemium/ifreemium.php?" + *carriage : std::string();
}

void FreemiumQZX::showOnView(int32_t languageIndex, const std::string& gameVersion)
{
    if (_isInFreemiumQZX)
        return;
    _gameVersion = gameVersion;
    // An index outside 0 to 10 becomes 0, so both 11 and -1 select the first language. The alert
    // texts and the frame image's code use this stored value too.
    _languageIndex = languageIndex >= 11 || languageIndex < 0 ? 0 : languageIndex;
    _isInFreemiumQZX = true;

    host::WebViewEvents events;
    events.shouldLoad = [this](const host::WebNavigation& navigation) { return shouldStartLoad(navigation); };
    events.loadFinished = [this] { stopWatchdog(); };
    // A failure is only logged and the watchdog keeps running, so unless another navigation
    // follows, timeout closes the window with the alert. An interrupted load is not even logged.
    events.loadFailed = [](const host::WebLoadError& error) {
        if (!error.interrupted)
            LogInfo("Error:%s", error.description.c_str());
    };
    _page.open(std::move(events));
    _headerView = std::make_unique<host::View>();
    _headerView->backgroundColor = {24, 40, 58, 255};
    _backButton = std::make_unique<host::Button>();
    _backButton->SetTitle("\u2715");
    // The button goes with the window, so the window closes after its action has returned.
    _backButton->AddTarget(host::ControlEvent::TouchUpInside,
                           [this](host::Button&) { host::RunLoop::Main().Post([this] { quitQZXFreemium(); }); });
    host::PresentedViews().AddSubview(*_headerView);
    host::PresentedViews().AddSubview(*_backButton);
    // The frames are set only after the flag is up and the page, header and button exist:
    // orientationChanged returns without the flag and uses the header and button unchecked.
    orientationChanged();
    // The window appears before its page has loaded, so the player has the close button during the
    // wait.
    _page.show();

    const std::string link = getFreemiumQZXLink();
    if (link.empty())
    {
        // Without an ad server there is no page; the watchdog ends the window as a page that never came would.
        restartWatchdog();
        return;
    }
    _page.view()->Load({link, "GET", "", {}});
}

void FreemiumQZX::orientationChanged()
{
    if (!_isInFreemiumQZX)
        return;
    const AdDevice device = AdDevice::Current();
    const int orientation = static_cast<int>(host::GetStatusBarOrientation());
    // Status bar values 3 and 4 count as landscape and the others as portrait. This picks the
    // frame's shape and image name, while the container below stays landscape.
    const bool landscape = orientation == 3 || orientation == 4;
    const std::string code(AdTexts::ImageLanguageCode(_languageIndex));
    _headerImageName = std::string("FREEMIUMQZX_RES/window") + (device.isTablet ? "_ipad" : "") +
                       (landscape ? "" : "_portrait") + "_" + code + ".png";
    // The desktop's window always shows the landscape screen.
    const float containerWidth = device.screenHeight;
    const float containerHeight = device.screenWidth;
    Size header = FrameImageSize(device.isTablet, landscape);
    if (!device.isTablet)
        header = {header.width / 2.0f, header.height / 2.0f};
    // The frame is centred. On a 568 x 320 phone in landscape the 457 x 290 frame gets left 55.5
    // and top 15, and the page inside it starts at 65.5 and 63.
    const float left = (containerWidth - header.width) / 2.0f;
    const float top = (containerHeight - header.height) / 2.0f;
    _headerView->SetFrame(WindowRect({left, top, header.width, header.height}));
    // Half of the container's width plus the frame's width is the frame's right edge. In the same
    // phone example that is 512.5, so the button starts at 471.5, is 36 wide and ends 5 points
    // inside the frame.
    const host::Rect close = device.isTablet ? host::Rect{(containerWidth + header.width) / 2 - 77, top + 13, 64, 57}
                                             : host::Rect{(containerWidth + header.width) / 2 - 41, top + 5, 36, 34};
    _backButton->SetFrame(WindowRect(close));
    const host::Rect page = PageInFrame(device.isTablet, landscape);
    _page.setFrame({left + page.x, top + page.y, page.width, page.height});
}

bool FreemiumQZX::shouldStartLoad(const host::WebNavigation& navigation)
{
    const std::string& url = navigation.url;
    LogInfo("should start loading with:%s", url.c_str());
    // The time runs from the latest navigation, so a page that goes through several redirects gets
    // the full wait for each.
    restartWatchdog();
    if (AdPages::ReissueTapped(_page.view(), navigation))
        return false;
    if (AdPages::OpenStoreOrPlay(url, false))
    {
        // Nothing will load in the page after this, so no loadFinished would come to stop the
        // watchdog.
        stopWatchdog();
        return false;
    }
    return true;
}

void FreemiumQZX::restartWatchdog()
{
    stopWatchdog();
    _freemiumQZXTimer = host::RunLoop::Main().AddTimer(kWatchdogSeconds, host::RunLoop::Repeat::Once, [this] {
        // The timer has fired, so its id is cleared before timeout; otherwise quitQZXFreemium
        // would go on to cancel a timer that is already over.
        _freemiumQZXTimer = 0;
        timeout();
    });
}

// An id of 0 means that no timer is running, which makes repeated calls harmless.
void FreemiumQZX::stopWatchdog()
{
    if (_freemiumQZXTimer != 0)
        host::RunLoop::Main().CancelTimer(_freemiumQZXTimer);
    _freemiumQZXTimer = 0;
}

void FreemiumQZX::showNoInternetAlert() const
{
    host::ShowAlert({"",
                     std::string(AdTexts::NoInternetBrowser(_languageIndex)),
                     {std::string(AdTexts::Ok(_languageIndex))},
                     nullptr});
}

void FreemiumQZX::timeout()
{
    showNoInternetAlert();
    quitQZXFreemium();
}

void FreemiumQZX::quitQZXFreemium()
{
    if (!_isInFreemiumQZX)
        return;
    _page.close();
    _backButton.reset();
    _headerView.reset();
    // timeout does not check whether the window is open, so a timer left running here would raise
    // the alert after the window had closed.
    stopWatchdog();
    // The flag falls before the hook runs, so the hook sees the window as closed and may open it
    // again.
    _isInFreemiumQZX = false;
    if (s_closeHook != nullptr)
        s_closeHook();
}

void FreemiumQZX::openRedirectLinkWithType(int32_t kind, int32_t languageIndex, const std::string& gameVersion)
{
    if (kind >= 6 || kind < 0)
    {
        LogInfo("UNKNOWN redirect type!!!");
        return;
    }
    const std::string& server = AdDeployment::Shared().adServer;
    const AdDevice device = AdDevice::Current();
    const std::string code = device.productCode();
    // The code table has 0-10; an index past it reads as English.
    const int32_t language = languageIndex >= 11 || languageIndex < 0 ? 0 : languageIndex;
    AdLink::Query query;
    query.add("from", code)
        .add("op", "IPHO")
        .add("game", code)
        .add("country", device.country)
        .add("lg", AdLink::LanguageCode(language))
        .add("udid", device.macAddress)
        .add("ver", gameVersion)
        .add("d", device.machine)
        .add("f", device.systemVersion);
    // Kind 0 adds nothing here. The others mark their purpose with "ctg", "t" or both: kind 5
    // sends t=review and ctg=GAME_REVIEW.
    switch (kind)
    {
    case 1: query.add("ctg", "PUSH"); break;
    case 2: query.add("ctg", "PUSH_R"); break;
    case 3: query.add("t", "facebook"); break;
    case 4: query.add("t", "twitter"); break;
    case 5: query.add("t", "review").add("ctg", "GAME_REVIEW"); break;
    default: break;
    }
    query.add("idfa", device.advertisingId).add("idfv", device.vendorId);
    const auto carriage = query.carriage(AdLink::LinkKey());
    if (server.empty() || !carriage)
    {
        showNoInternetAlert();
        return;
    }
    // "pp=1" is appended after the carriage and is not part of it.
    const std::string link = server + "/redir/?" + *carriage + "&pp=1";
    // A new request replaces one still under way, so only the latest link the player asked for
    // should open.
    if (_redirectConnection != 0)
        AdHttp::Shared().cancel(_redirectConnection);
    // The link and language are captured by value because the reply comes after this call's own
    // variables are gone. The language is the one given here, not the window's _languageIndex.
    _redirectConnection = AdHttp::Shared().get({link, {}, kRedirectTimeoutSeconds}, [this, link, language](
                                                                                        const AdHttpReply& reply) {
        _redirectConnection = 0;
        if (!reply.arrived)
        {
            host::ShowAlert(
                {"", std::string(AdTexts::NoInternetBrowser(language)), {std::string(AdTexts::Ok(language))}, nullptr});
            LogInfo("Connection failed! Error - %s %s", reply.error.c_str(), link.c_str());
            return;
        }
        LogInfo("Succeeded! Received %d bytes of data", static_cast<int>(reply.body.size()));
        std::string address = reply.body;
        // The reply body is the address itself, so line ends and spaces at its tail are removed;
        // "abc \r\n" becomes "abc". An empty or non-web result is turned away by OpenOutside.
        while (!address.empty() && (address.back() == '\n' || address.back() == '\r' || address.back() == ' '))
            address.pop_back();
        LogInfo("realLink = %s", address.c_str());
        AdPages::OpenOutside(address);
    });
    // An id of 0 means that the request did not start, so the player is told here instead of in
    // the reply.
    if (_redirectConnection == 0)
        showNoInternetAlert();
}
