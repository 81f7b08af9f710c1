#pragma once

#include "Online/Ads/Platform/AdWebPage.h"

#include <cstdint>
#include <string>

/// What the web interstitial reports, each with the page type (0 interstitial, 1 video wall, 2 direct video,
/// 3 cinema). Every operation is optional.
class CorvantiInterstitialDelegate
{
public:
    virtual ~CorvantiInterstitialDelegate() = default;
    /// The page loaded and is now shown.
    virtual void CorvantiInterstitialDidFinishLoading(int32_t /*type*/) {}
    /// The page failed, or declared itself unavailable.
    virtual void CorvantiInterstitialDidFailToLoad(int32_t /*type*/) {}
    virtual void CorvantiInterstitialEnded(int32_t /*type*/) {}
};

/// The maker's own full-screen web ad over the game: loaded hidden, shown once it has loaded; its links close it,
/// open addresses outside the game or send link commands into the game.
class CorvantiInterstitial
{
public:
    static CorvantiInterstitial& sharedCorvantiInterstitial();

    /// Opens a page; ignored while one is open. An empty product code sends "XXXX", an empty version "x.x.x".
    void showOnView(int32_t languageIndex, const std::string& gameCode, const std::string& gameVersion, int32_t type);
    void quitInterstitial();
    void orientationChanged();
    /// The page's address for the stored values; empty without an ad server.
    std::string getInterstitialLink() const;

    CorvantiInterstitialDelegate* delegate() const { return _delegate; }
    void setDelegate(CorvantiInterstitialDelegate* delegate) { _delegate = delegate; }
    bool isInInterstitial() const { return _isInInterstitial; }
    bool isOnScreen() const { return _isOnScreen; }

private:
    CorvantiInterstitial() = default;

    bool shouldStartLoad(const host::WebNavigation& navigation);
    void pageLoaded();
    void pageFailed(const host::WebLoadError& error);

    AdWebPage _page;
    int32_t _languageIndex = 0;
    int32_t _type = 0;
    std::string _gameVersion;
    std::string _gameCode;
    std::string _urlAddressInterstitial;
    bool _isInInterstitial = false;
    bool _isOnScreen = false;
    CorvantiInterstitialDelegate* _delegate = nullptr;  ///< not owned
};
