#pragma once

#include "Online/Ads/Platform/AdWebPage.h"
#include "host/RunLoop.h"
#include "host/Views.h"

#include <cstdint>
#include <memory>
#include <string>

/// A small browser over the game: a white panel with a "Close" bar, a web view and a toolbar of back, forward and
/// reload. It opens the maker's customer-care page and the pages that "browser:" links name, each requested with the
/// player's identifiers in an encrypted POST body; those go only to the ad server's own host.
class InGameBrowser
{
public:
    static InGameBrowser& sharedInGameBrowser();

    /// The customer-care page.
    void showCustomerCare();
    /// The customer-care page when the category is "SUPPORT" (in any case), else `baseLink`; ignored while open.
    void show();
    /// A plain GET of the address.
    void openUrl(const std::string& url);
    void quitIGB();
    void reload();
    void goBack();
    void goForward();
    void checkNavigationStatus();
    void orientationChanged();
    /// "data=<encrypted query>&enc=2" for the stored values.
    std::string getIGBLink() const;
    bool isInIGBrowser() const { return _isInIGBrowser; }

    void setGameVersion(const std::string& version) { _gameVersion = version; }
    void setLanguageIndex(int32_t languageIndex) { _languageIndex = languageIndex; }
    void setAnonymousAccount(const std::string& account) { _anonymousAccount = account; }
    void setFacebookID(const std::string& id) { _facebookID = id; }
    void setCvliveAccount(const std::string& account) { _cvliveAccount = account; }
    void setGameCenterUID(const std::string& id) { _gameCenterUID = id; }
    void setCategory(const std::string& category) { _category = category; }
    void setBaseLink(const std::string& link) { _baseLink = link; }
    const std::string& category() const { return _category; }
    const std::string& baseLink() const { return _baseLink; }

    /// Whether the toolbar's buttons can be pressed now.
    bool canPressBack() const;
    bool canPressForward() const;

private:
    InGameBrowser() = default;

    void open(const host::WebRequest& request);
    void buildPanel();
    bool shouldStartLoad(const host::WebNavigation& navigation);
    void stopWatchdog();
    void timeout();
    void showLoading(bool loading);

    AdWebPage _page;
    std::unique_ptr<host::View> _IGBView;
    std::unique_ptr<host::Button> _navBarBack;
    std::unique_ptr<host::Button> _backButton;
    std::unique_ptr<host::Button> _forwardButton;
    std::unique_ptr<host::Button> _reloadButton;
    std::unique_ptr<host::View> _backArrow;
    bool _isInIGBrowser = false;
    std::string urlAddressIGB;
    int32_t _languageIndex = 0;
    std::string _gameVersion;
    std::string _anonymousAccount;
    std::string _facebookID;
    std::string _cvliveAccount;
    std::string _gameCenterUID;
    std::string _category;
    std::string _baseLink;
    host::RunLoop::TimerId _IGBTimer = 0;
};
