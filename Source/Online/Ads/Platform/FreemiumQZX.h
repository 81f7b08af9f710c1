#pragma once

#include "Online/Ads/Platform/AdHttp.h"
#include "Online/Ads/Platform/AdWebPage.h"
#include "host/RunLoop.h"
#include "host/Views.h"

#include <cstdint>
#include <memory>
#include <string>

/// The maker's cross-promotion page (its other games) in a framed window over the game, with a close button; and the
/// redirect links of six kinds, which the ad server resolves into an address that opens outside the game. The frame
/// is drawn in the sizes of the frame images that a phone or a tablet shows ("FREEMIUMQZX_RES/window[_ipad][_portrait]
/// _<code>.png"); the desktop has no such pictures.
class FreemiumQZX
{
public:
    /// The game's hook, called each time the window closes; set once at start.
    using CloseHook = void (*)();

    static FreemiumQZX& sharedFreemiumQZX();

    /// Opens the window; ignored while it is open. An index of 11 or more reads as 0.
    void showOnView(int32_t languageIndex, const std::string& gameVersion);
    void quitQZXFreemium();
    /// Kinds: 0 promotion, 1 push, 2 push reply, 3 Facebook, 4 Twitter, 5 review; 6 and above are ignored.
    void openRedirectLinkWithType(int32_t kind, int32_t languageIndex, const std::string& gameVersion);
    void orientationChanged();
    std::string getFreemiumQZXLink() const;
    bool isInFreemiumQZX() const { return _isInFreemiumQZX; }
    bool isResolvingRedirect() const { return _redirectConnection != 0; }

    static void SetCloseHook(CloseHook hook) { s_closeHook = hook; }
    /// The frame image that the window shows now, by its resource name.
    const std::string& headerImageName() const { return _headerImageName; }

private:
    FreemiumQZX() = default;

    bool shouldStartLoad(const host::WebNavigation& navigation);
    void restartWatchdog();
    void stopWatchdog();
    void timeout();
    void showNoInternetAlert() const;

    static inline CloseHook s_closeHook = nullptr;

    AdWebPage _page;
    std::unique_ptr<host::View> _headerView;
    std::unique_ptr<host::Button> _backButton;
    std::string _headerImageName;
    bool _isInFreemiumQZX = false;
    int32_t _languageIndex = 0;
    std::string _gameVersion;
    host::RunLoop::TimerId _freemiumQZXTimer = 0;
    AdHttp::RequestId _redirectConnection = 0;
};
