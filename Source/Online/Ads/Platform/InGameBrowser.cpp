/*
 * Runs a small web browser over the game, with a close button above the page and back, forward and
 * reload below it. show picks the address from the category or the base link, openUrl takes one
 * directly, and both end in open, which wires the view's events, builds the panel and loads. Each
 * navigation restarts a watchdog in shouldStartLoad; a finished load stops it, and timeout alerts
 * the player and closes. quitIGB is the common way out, and _isInIGBrowser keeps a second page
 * from opening over the first.
 */
#include "Online/Ads/Platform/InGameBrowser.h"

#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdDevice.h"
#include "Online/Ads/Platform/AdTexts.h"
#include "Online/CAdPointCutManager.h"
#include "host/Alerts.h"

#include <algorithm>

namespace
{

constexpr double kWatchdogSeconds = 15.0;
constexpr int kArrowSize = 27;

/// The back button's arrow: a black triangle through (8, 12), (24, 3) and (24, 21) on a clear square.
class BackArrowView final : public host::View
{
public:
    using host::View::View;

    const host::Image* Content() const override
    {
        // The picture is drawn on the first call and kept, so the returned pointer stays good for
        // as long as the view lives. Being filled from a const method is why m_image is mutable.
        if (m_image.pixels.empty())
        {
            m_image.width = kArrowSize;
            m_image.height = kArrowSize;
            m_image.pixels.assign(kArrowSize * kArrowSize * 4, 0);
            // The sign tells on which side of the line from a to b the point lies, and zero means
            // on the line.
            const auto side = [](float ax, float ay, float bx, float by, float px, float py) {
                return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
            };
            for (int y = 0; y < kArrowSize; ++y)
                for (int x = 0; x < kArrowSize; ++x)
                {
                    // Pixels are tested at their centres. Pixel (20, 12) gives 120.5, 63 and
                    // 104.5, all of one sign, so it lies inside; pixel (0, 0) gives -251.5 for the
                    // first edge and 423 for the second, so it stays clear.
                    const float px = static_cast<float>(x) + 0.5f;
                    const float py = static_cast<float>(y) + 0.5f;
                    const float a = side(8, 12, 24, 3, px, py);
                    const float b = side(24, 3, 24, 21, px, py);
                    const float c = side(24, 21, 8, 12, px, py);
                    if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0))
                        m_image.pixels[static_cast<size_t>(y * kArrowSize + x) * 4 + 3] = 255;
                }
        }
        return &m_image;
    }

private:
    mutable host::Image m_image;
};

/// Landscape points of the phone's screen in the window's pixels, as a view's frame.
host::Rect WindowRect(const host::Rect& landscapePoints)
{
    const host::WebViewFrame frame = AdWebPage::ToWindow(landscapePoints);
    return {static_cast<float>(frame.x), static_cast<float>(frame.y), static_cast<float>(frame.width),
            static_cast<float>(frame.height)};
}

// The category is taken by value so that it can be upper-cased in place; "Support" and "support"
// both match. The unsigned char keeps toupper from getting a negative value.
bool IsSupport(std::string category)
{
    std::transform(category.begin(), category.end(), category.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return category == "SUPPORT";
}

}  // namespace

InGameBrowser& InGameBrowser::sharedInGameBrowser()
{
    static InGameBrowser instance;
    return instance;
}

void InGameBrowser::showCustomerCare()
{
    _category = "SUPPORT";
    show();
}

// Gives the player and device values as one encoded text, without a server or path. It is empty
// when the query has no carriage, and show then sends a plain GET.
std::string InGameBrowser::getIGBLink() const
{
    const AdDevice device = AdDevice::Current();
    // An account that the player lacks keeps its placeholder word, as the server expects.
    const auto account = [](const std::string& value, const char* placeholder) {
        return value.empty() ? std::string(placeholder) : value;
    };
    AdLink::Query query;
    query.add("from", device.productCode())
        .add("op", "IPHO")
        .add("country", device.country)
        .add("lg", AdLink::LanguageCode(_languageIndex))
        .add("udid", device.macAddress)
        .add("game_ver", _gameVersion)
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("anonymous", account(_anonymousAccount, "ANONYMOUS_ACCOUNT"))
        .add("fbid", account(_facebookID, "FACEBOOK_ID"))
        .add("cvliveusername", account(_cvliveAccount, "CVLIVE_USERNAME"))
        .add("gcid", account(_gameCenterUID, "GAMECENTER_UID"))
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId);
    LogDebug("%s", query.text().value_or("").c_str());
    return query.carriage(AdLink::LinkKey()).value_or(std::string());
}

void InGameBrowser::show()
{
    if (_isInIGBrowser)
        return;
    const std::string& server = AdDeployment::Shared().adServer;
    // A support request without an ad server leaves the address empty; open then still shows the
    // panel and ends it through timeout.
    const std::string address = !IsSupport(_category) ? _baseLink
                                : server.empty()      ? std::string()
                                                      : server + "/redir/ingamebrowser.php?ctg=SUPPORT";
    // The category counts for one opening only, so the next show uses _baseLink unless it is set
    // again.
    _category.clear();
    LogInfo("url = %s", address.c_str());
    urlAddressIGB = getIGBLink();
    // The player's identifiers go only to the maker's own server; any other page is fetched without them.
    if (AdDeployment::Shared().isAdServerAddress(address) && !urlAddressIGB.empty())
        open({address, "POST", urlAddressIGB, {}});
    else
        open({address, "GET", "", {}});
}

// The address is fetched with a plain GET, so the player's values are not sent even if it is on
// the ad server.
void InGameBrowser::openUrl(const std::string& url)
{
    if (_isInIGBrowser)
        return;
    urlAddressIGB = getIGBLink();
    open({url, "GET", "", {}});
}

void InGameBrowser::open(const host::WebRequest& request)
{
    host::WebViewEvents events;
    events.shouldLoad = [this](const host::WebNavigation& navigation) { return shouldStartLoad(navigation); };
    events.loadStarted = [this] { showLoading(true); };
    events.loadFinished = [this] {
        stopWatchdog();
        checkNavigationStatus();
        showLoading(false);
    };
    // The watchdog is left running on a failure, so the browser closes with the alert unless
    // another navigation restarts it or a load finishes. The arrows and the reload sign are put
    // right at once.
    events.loadFailed = [this](const host::WebLoadError& error) {
        if (error.interrupted)
            return;
        LogInfo("Error:%s", error.description.c_str());
        checkNavigationStatus();
        showLoading(false);
    };
    _page.open(std::move(events), {255, 255, 255, 255});
    // orientationChanged needs both this flag and the panel's views, so it comes after them; the
    // page is shown once its frame is set.
    _isInIGBrowser = true;
    buildPanel();
    orientationChanged();
    _page.show();
    if (!request.url.starts_with("http://") && !request.url.starts_with("https://"))
    {
        LogWarning("in-game browser: no page to open at '%s'", request.url.c_str());
        // The timeout is posted so that open and its caller return before the alert appears and
        // the panel is torn down.
        host::RunLoop::Main().Post([this] { timeout(); });
        return;
    }
    _page.view()->Load(request);
}

// The members own the views, and the panel is given references to them. Back and forward start
// disabled, and checkNavigationStatus enables them once a load has ended and there is history.
void InGameBrowser::buildPanel()
{
    _IGBView = std::make_unique<host::View>();
    _IGBView->backgroundColor = {255, 255, 255, 255};
    _navBarBack = std::make_unique<host::Button>();
    _navBarBack->SetTitle(std::string(AdTexts::Close(_languageIndex)));
    // The button goes with the panel, so the browser closes after its action has returned.
    _navBarBack->AddTarget(host::ControlEvent::TouchUpInside,
                           [this](host::Button&) { host::RunLoop::Main().Post([this] { quitIGB(); }); });
    _backButton = std::make_unique<host::Button>();
    _backButton->AddTarget(host::ControlEvent::TouchUpInside, [this](host::Button&) { goBack(); });
    _backButton->enabled = false;
    _backArrow = std::make_unique<BackArrowView>(host::Rect{0, 0, kArrowSize, kArrowSize});
    // The arrow lies on the back button, so it takes no touches of its own and leaves them to the
    // button.
    _backArrow->userInteractionEnabled = false;
    _backButton->AddSubview(*_backArrow);
    _forwardButton = std::make_unique<host::Button>();
    _forwardButton->SetTitle("\u25B6");
    _forwardButton->AddTarget(host::ControlEvent::TouchUpInside, [this](host::Button&) { goForward(); });
    _forwardButton->enabled = false;
    _reloadButton = std::make_unique<host::Button>();
    _reloadButton->SetTitle("\u21BB");
    _reloadButton->AddTarget(host::ControlEvent::TouchUpInside, [this](host::Button&) { reload(); });
    for (host::View* view :
         {static_cast<host::View*>(_navBarBack.get()), static_cast<host::View*>(_backButton.get()),
          static_cast<host::View*>(_forwardButton.get()), static_cast<host::View*>(_reloadButton.get())})
        _IGBView->AddSubview(*view);
    host::PresentedViews().AddSubview(*_IGBView);
}

void InGameBrowser::orientationChanged()
{
    if (!_isInIGBrowser)
        return;
    const AdDevice device = AdDevice::Current();
    const float width = device.screenHeight;
    const float height = device.screenWidth;
    const float bar = device.isTablet ? 44.0f : 32.0f;
    // This is the height taken by both bars: the top bar plus 44 for the toolbar. On a 568 x 320
    // phone the page starts at 32 and is 244 high, so it ends at 276, where the toolbar begins.
    const float shorter = device.isTablet ? 88.0f : 76.0f;
    _page.setFrame({0.0f, bar, width, height - shorter});
    _IGBView->SetFrame(WindowRect({0.0f, 0.0f, width, height}));
    _navBarBack->SetFrame(WindowRect({6.0f, 2.0f, 80.0f, bar - 4.0f}));
    const float toolbarY = height - 44.0f;
    _backButton->SetFrame(WindowRect({6.0f, toolbarY + 4.0f, 36.0f, 36.0f}));
    // The arrow's frame is in the button's own pixels and keeps its 27 x 27 size at every scale.
    // It needs the button's new size, so the button is framed first; a button 72 wide puts the
    // arrow at 22.5.
    _backArrow->SetFrame({(_backButton->Width() - kArrowSize) / 2.0f, (_backButton->Height() - kArrowSize) / 2.0f,
                          kArrowSize, kArrowSize});
    // The forward button leaves a gap of 40 after the back button and starts at 82. The reload
    // button below keeps 6 points free at the right edge.
    _forwardButton->SetFrame(WindowRect({6.0f + 36.0f + 40.0f, toolbarY + 4.0f, 36.0f, 36.0f}));
    _reloadButton->SetFrame(WindowRect({width - 42.0f, toolbarY + 4.0f, 36.0f, 36.0f}));
}

bool InGameBrowser::shouldStartLoad(const host::WebNavigation& navigation)
{
    const std::string& url = navigation.url;
    LogInfo("should start loading with:%s", url.c_str());
    // The timer starts before the address is examined, so a tapped link is timed too; its second
    // pass through here starts the time afresh.
    stopWatchdog();
    _IGBTimer = host::RunLoop::Main().AddTimer(kWatchdogSeconds, host::RunLoop::Repeat::Once, [this] {
        _IGBTimer = 0;
        timeout();
    });
    if (AdPages::ReissueTapped(_page.view(), navigation))
        return false;
    if (AdPages::OpenStoreOrPlay(url, false))
    {
        // The page stays as it was and no load will finish, so a watchdog left running would close
        // the browser.
        stopWatchdog();
        return false;
    }
    if (AdPages::TakePrefix(url, "exit:"))
    {
        stopWatchdog();
        quitIGB();
        return false;
    }
    return true;
}

// While a page loads, the reload button shows an ellipsis. The button exists only as long as the
// panel, so a call without one does nothing.
void InGameBrowser::showLoading(bool loading)
{
    if (_reloadButton)
        _reloadButton->SetTitle(loading ? "\u2026" : "\u21BB");
}

// The view is the source for both arrows. This runs after each finished or failed load and after
// each step through the history, because the buttons do not follow the view by themselves.
void InGameBrowser::checkNavigationStatus()
{
    if (!_isInIGBrowser || !_page.view())
        return;
    _backButton->enabled = _page.view()->CanGoBack();
    _forwardButton->enabled = _page.view()->CanGoForward();
}

bool InGameBrowser::canPressBack() const
{
    return _backButton && _backButton->enabled;
}

bool InGameBrowser::canPressForward() const
{
    return _forwardButton && _forwardButton->enabled;
}

void InGameBrowser::reload()
{
    if (_page.view())
        _page.view()->Reload();
}

void InGameBrowser::goBack()
{
    if (_page.view() && _page.view()->CanGoBack())
        _page.view()->GoBack();
    checkNavigationStatus();
}

void InGameBrowser::goForward()
{
    if (_page.view() && _page.view()->CanGoForward())
        _page.view()->GoForward();
    checkNavigationStatus();
}

void InGameBrowser::stopWatchdog()
{
    if (_IGBTimer != 0)
        host::RunLoop::Main().CancelTimer(_IGBTimer);
    _IGBTimer = 0;
}

void InGameBrowser::timeout()
{
    // The call posted by open can arrive when the browser is already closed, and then it must
    // raise no alert.
    if (!_isInIGBrowser)
        return;
    host::ShowAlert({"",
                     std::string(AdTexts::NoInternetBrowser(_languageIndex)),
                     {std::string(AdTexts::Ok(_languageIndex))},
                     nullptr});
    quitIGB();
}

// Only the first call for an open browser does the work, so the rewards are refreshed once for
// each closing. That comes last, when the views and the timer are gone and the browser already
// counts as closed.
void InGameBrowser::quitIGB()
{
    if (!_isInIGBrowser)
        return;
    urlAddressIGB.clear();
    _page.close();
    _backArrow.reset();
    _navBarBack.reset();
    _backButton.reset();
    _forwardButton.reset();
    _reloadButton.reset();
    _IGBView.reset();
    stopWatchdog();
    _isInIGBrowser = false;
    AdPointCutRefreshRewards("corvanti");
}
