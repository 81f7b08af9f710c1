#pragma once

#include "host/Views.h"
#include "host/WebView.h"

#include <functional>
#include <memory>
#include <string>

/// A page of the ad views: a host web view over the game with a dimmed backdrop, laid out in the landscape points
/// of the phone's screen (568 x 320 on this phone), which the window shows scaled. The view and the backdrop stay
/// hidden until `show`. Closing from inside one of the view's own events is safe: the view is released in the run
/// loop's next turn.
class AdWebPage
{
public:
    AdWebPage() = default;
    ~AdWebPage();
    AdWebPage(const AdWebPage&) = delete;
    AdWebPage& operator=(const AdWebPage&) = delete;

    /// Makes the view, hidden. A page that is open is closed first.
    void open(host::WebViewEvents events, host::Colour backdrop = {0, 0, 0, 128});
    void close();
    bool isOpen() const { return m_view != nullptr; }

    /// The view's frame, in landscape points.
    void setFrame(const host::Rect& landscapePoints);
    void show();
    bool isShown() const { return m_shown; }

    host::WebView* view() const { return m_view.get(); }

    /// Landscape points of the phone's screen in the main window's pixels.
    static host::WebViewFrame ToWindow(const host::Rect& landscapePoints);

private:
    std::unique_ptr<host::WebView> m_view;
    std::unique_ptr<host::View> m_backdrop;
    bool m_shown = false;
};

namespace AdPages
{

/// Opens an address outside the game, in the desktop's browser; http and https only.
bool OpenOutside(const std::string& url);
/// The text after a prefix, when the address has it.
bool TakePrefix(const std::string& url, const std::string& prefix, std::string* rest = nullptr);
/// A link that the player tapped is not loaded: the same address is loaded again as a plain request, so that it
/// passes the filter as an ordinary navigation. True when the navigation was a tap.
bool ReissueTapped(host::WebView* view, const host::WebNavigation& navigation);
/// The store's addresses (all of them, or the http ones) and "play:" links open outside the game; true when the
/// address was one of them.
bool OpenStoreOrPlay(const std::string& url, bool httpStoreOnly);

}  // namespace AdPages
