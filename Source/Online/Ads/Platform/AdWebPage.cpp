/*
 * Puts a host web view and a dimmed backdrop over the game, and holds the address rules that the
 * ad pages share. A page goes through open, setFrame, show and close; open first closes what was
 * there, and setFrame and show do nothing without a view. The AdPages functions sort a
 * navigation's address by store list or prefix and pass outside ones to OpenOutside, which checks
 * the scheme.
 */
#include "Online/Ads/Platform/AdWebPage.h"

#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdDevice.h"
#include "host/Alerts.h"
#include "host/Log.h"
#include "host/RunLoop.h"

#include <cmath>

AdWebPage::~AdWebPage()
{
    close();
}

void AdWebPage::open(host::WebViewEvents events, host::Colour backdrop)
{
    close();
    m_view = host::CreateWebView(std::move(events));
    m_backdrop = std::make_unique<host::View>(
        host::Rect{0.0f, 0.0f, host::PresentedViews().Width(), host::PresentedViews().Height()});
    m_backdrop->backgroundColor = backdrop;
    m_backdrop->hidden = true;
    m_shown = false;
}

// Moving m_view into the posted task empties it at once, so isOpen is false when close returns and
// a second call finds nothing to stop.
void AdWebPage::close()
{
    if (m_view)
    {
        m_view->Stop();
        // The view may be telling one of its events now; it goes once that has returned.
        host::RunLoop::Main().Post([view = std::shared_ptr<host::WebView>(std::move(m_view))] {});
    }
    m_backdrop.reset();
    m_shown = false;
}

void AdWebPage::setFrame(const host::Rect& landscapePoints)
{
    if (m_view)
        m_view->SetFrame(ToWindow(landscapePoints));
}

void AdWebPage::show()
{
    if (!m_view || m_shown)
        return;
    m_shown = true;
    host::PresentedViews().AddSubview(*m_backdrop);
    m_backdrop->hidden = false;
    m_view->SetHidden(false);
}

host::WebViewFrame AdWebPage::ToWindow(const host::Rect& landscapePoints)
{
    const AdDevice device = AdDevice::Current();
    // The key window stands upright: the landscape window is its height wide.
    const float windowWidth = host::KeyWindow().Height();
    const float windowHeight = host::KeyWindow().Width();
    // With a 568 x 320 screen in a 1136 x 640 landscape window both scales are 2, so {10, 48, 437,
    // 242} becomes {20, 96, 874, 484}. A screen size of zero gives scale 1 instead of a division
    // by zero.
    const float scaleX = device.screenHeight > 0.0f ? windowWidth / device.screenHeight : 1.0f;
    const float scaleY = device.screenWidth > 0.0f ? windowHeight / device.screenWidth : 1.0f;
    return {static_cast<int>(std::lround(landscapePoints.x * scaleX)),
            static_cast<int>(std::lround(landscapePoints.y * scaleY)),
            static_cast<int>(std::lround(landscapePoints.width * scaleX)),
            static_cast<int>(std::lround(landscapePoints.height * scaleY))};
}

namespace AdPages
{

bool OpenOutside(const std::string& url)
{
    // Page and server addresses are outside input: only web addresses leave the game.
    if (!url.starts_with("http://") && !url.starts_with("https://"))
    {
        host::Log(host::LogLevel::Warning, "ads", "not opening " + url + ": only http and https addresses open");
        return false;
    }
    return host::OpenUrl(url);
}

// An empty prefix matches nothing, and rest is left untouched without a match. "goto:shop" with
// the prefix "goto:" gives "shop".
bool TakePrefix(const std::string& url, const std::string& prefix, std::string* rest)
{
    if (prefix.empty() || !url.starts_with(prefix))
        return false;
    if (rest != nullptr)
        *rest = url.substr(prefix.size());
    return true;
}

bool ReissueTapped(host::WebView* view, const host::WebNavigation& navigation)
{
    if (!navigation.tapped)
        return false;
    if (view != nullptr)
        view->Load({navigation.url, "GET", "", {}});
    return true;
}

// True means that the address was claimed, even when OpenOutside refused to open it, so the caller
// must not load it.
bool OpenStoreOrPlay(const std::string& url, bool httpStoreOnly)
{
    std::string rest;
    if (AdDeployment::Shared().isStoreAddress(url, httpStoreOnly))
        return OpenOutside(url), true;
    if (TakePrefix(url, "play:", &rest))
        return OpenOutside(rest), true;
    return false;
}

}  // namespace AdPages
