/*
 * Runs one full-screen web ad at a time, from building its address to telling the delegate how it
 * ended. showOnView stores the values, opens a hidden page and starts the load; pageLoaded then
 * shows it, while pageFailed closes it. Each navigation passes through shouldStartLoad, where
 * special prefixes and store addresses become actions instead of loads. The closing paths meet in
 * quitInterstitial, and _isInInterstitial guards against a second opening or a late event.
 */
#include "Online/Ads/Platform/CorvantiInterstitial.h"

#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdDevice.h"
#include "Online/CAdLinkHandler.h"
#include "host/RunLoop.h"

namespace
{

// Type 0 and any value outside 1 to 3 get the plain interstitial page.
const char* PagePath(int32_t type)
{
    switch (type)
    {
    case 1: return "/redir/freecash/ro_view.php";
    case 2: return "/redir/freecash/rv_view.php";
    case 3: return "/redir/freecash/cinema_view.php";
    default: return "/redir/ads/interstitial_view.php";
    }
}

}  // namespace

CorvantiInterstitial& CorvantiInterstitial::sharedCorvantiInterstitial()
{
    static CorvantiInterstitial instance;
    return instance;
}

void CorvantiInterstitial::showOnView(int32_t languageIndex, const std::string& gameCode,
                                      const std::string& gameVersion, int32_t type)
{
    if (_isInInterstitial)
        return;
    // These four values must be stored before getInterstitialLink runs, because it builds the
    // address from them.
    _gameVersion = gameVersion.empty() ? "x.x.x" : gameVersion;
    _gameCode = gameCode.empty() ? "XXXX" : gameCode;
    _languageIndex = languageIndex;
    _type = type;

    host::WebViewEvents events;
    events.shouldLoad = [this](const host::WebNavigation& navigation) { return shouldStartLoad(navigation); };
    events.loadFinished = [this] { pageLoaded(); };
    events.loadFailed = [this](const host::WebLoadError& error) { pageFailed(error); };
    _page.open(std::move(events));

    _urlAddressInterstitial = getInterstitialLink();
    // The flag has to be set before orientationChanged, which returns without setting a frame
    // while no interstitial is open.
    _isInInterstitial = true;
    orientationChanged();
    if (_urlAddressInterstitial.empty())
    {
        // Without an ad server (or a link that cannot be built) the page fails as a load would, afterwards.
        host::RunLoop::Main().Post([this] { pageFailed({"ads", 0, "no ad server address", false}); });
        return;
    }
    _page.view()->Load({_urlAddressInterstitial, "GET", "", {}});
}

std::string CorvantiInterstitial::getInterstitialLink() const
{
    const std::string& server = AdDeployment::Shared().adServer;
    if (server.empty())
        return {};
    const AdDevice device = AdDevice::Current();
    AdLink::Query query;
    // Width and height are those of the upright screen: where the landscape page is 568 x 320, the
    // query sends width 320 and height 568, with any fraction cut off.
    query.add("from", _gameCode)
        .add("country", device.country)
        .add("lg", AdLink::LanguageCode(_languageIndex))
        .add("udid", device.macAddress)
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("game_ver", _gameVersion)
        .add("ver", "1.0.0")
        .add("width", std::to_string(static_cast<int>(device.screenWidth)))
        .add("height", std::to_string(static_cast<int>(device.screenHeight)))
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId);
    LogDebug("%s", query.text().value_or("").c_str());
    const std::optional<std::string> carriage = query.carriage(AdLink::LinkKey());
    // A query that cannot be turned into its carriage gives an empty address, which showOnView
    // handles like a missing server.
    return carriage ? server + PagePath(_type) + "?" + *carriage : std::string();
}

void CorvantiInterstitial::orientationChanged()
{
    if (!_isInInterstitial)
        return;
    const AdDevice device = AdDevice::Current();
    // The screen is measured upright, so its height is the width of the landscape page.
    _page.setFrame({0.0f, 0.0f, device.screenHeight, device.screenWidth});
}

// False keeps the view from loading the address. Tapped links are dealt with first: they come back
// as plain loads, and the prefixes are tested then.
bool CorvantiInterstitial::shouldStartLoad(const host::WebNavigation& navigation)
{
    const std::string& url = navigation.url;
    LogInfo("should start:%s", url.c_str());
    if (AdPages::ReissueTapped(_page.view(), navigation))
        return false;
    // A navigation that the filter acted on is never loaded, also after its page has closed.
    std::string rest;
    if (AdDeployment::Shared().isStoreAddress(url, true))
    {
        AdPages::OpenOutside(url);
        quitInterstitial();
        return false;
    }
    if (AdPages::TakePrefix(url, "link:", &rest))
    {
        AdPages::OpenOutside(rest);
        quitInterstitial();
        return false;
    }
    // Unlike "link:", a "play:" address leaves the interstitial open behind what it starts.
    if (AdPages::TakePrefix(url, "play:", &rest))
    {
        AdPages::OpenOutside(rest);
        return false;
    }
    if (AdPages::TakePrefix(url, "exit:"))
    {
        quitInterstitial();
        return false;
    }
    if (AdPages::TakePrefix(url, "unavailable:"))
    {
        // The type is copied first because quitInterstitial calls CorvantiInterstitialEnded, where
        // the delegate may open another page and so change _type. The delegate hears of the end
        // before the failure.
        const int32_t type = _type;
        quitInterstitial();
        if (_delegate != nullptr)
            _delegate->CorvantiInterstitialDidFailToLoad(type);
        return false;
    }
    if (AdPages::TakePrefix(url, "goto:", &rest))
    {
        // The page is closed and its end reported before the game acts on the command, so the
        // command runs with no interstitial open.
        quitInterstitial();
        CAdLinkHandler::handleLinkCommand(rest.c_str());
        return false;
    }
    return true;
}

void CorvantiInterstitial::pageLoaded()
{
    // Later loads inside a page already on screen are not reported again.
    if (!_isInInterstitial || _isOnScreen)
        return;
    _page.show();
    _isOnScreen = true;
    if (_delegate != nullptr)
        _delegate->CorvantiInterstitialDidFinishLoading(_type);
}

void CorvantiInterstitial::pageFailed(const host::WebLoadError& error)
{
    // A load that another navigation cut short is no failure of the page.
    if (!_isInInterstitial || error.interrupted)
        return;
    const int32_t type = _type;
    quitInterstitial();
    LogInfo("Error:%s", error.description.c_str());
    if (_delegate != nullptr)
        _delegate->CorvantiInterstitialDidFailToLoad(type);
}

void CorvantiInterstitial::quitInterstitial()
{
    if (!_isInInterstitial)
        return;
    LogInfo("Quit interstitial...");
    _urlAddressInterstitial.clear();
    _page.close();
    // Both flags are cleared before the delegate is called, so it can open the next interstitial
    // from within CorvantiInterstitialEnded.
    _isInInterstitial = false;
    _isOnScreen = false;
    if (_delegate != nullptr)
        _delegate->CorvantiInterstitialEnded(_type);
}
