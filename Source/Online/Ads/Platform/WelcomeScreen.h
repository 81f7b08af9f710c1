#pragma once

#include "Online/Ads/Platform/AdHttp.h"
#include "Online/Ads/Platform/AdWebPage.h"
#include "host/RunLoop.h"
#include "nimbar/crm/WelcomeScreen.h"

#include <cstdint>
#include <string>
#include <vector>

/// Pages of the ad server in a centred window over the game: the launch page, fetched live, and the CRM's pop-up
/// pages, downloaded ahead into the cache directory and shown from there. Each page is tied to a fresh token, and a
/// page whose validation value does not match it is neither shown (live) nor stored (download).
///
/// Cache files, in the user's cache directory: "ws_<id>_<CODE>.html" and its entity tag "ws_<id>_<CODE>.tag"; ids
/// are 1 to 64 letters, digits, "_" or "-", so that no id names a file elsewhere.
class WelcomeScreen final : public nimbar::IWelcomeScreen
{
public:
    static WelcomeScreen& sharedWelcomeScreen();

    void setView(const std::string& gameVersion) { _gameVersion = gameVersion; }
    void setLangIndex(int32_t languageIndex) { _languageIndex = languageIndex; }
    void setIsPAU(bool paying) { _isPAU = paying; }

    /// The live launch page (id "") or a live page of an id; ignored while a page is open.
    void showOnView(int32_t languageIndex, const std::string& gameVersion, const std::string& id = {});
    void showWSWithLanguageIndex(int32_t languageIndex, const std::string& id = {});
    /// A cached page; when it is not ready its download starts instead and nothing is shown.
    void showLocalOnView(int32_t languageIndex, const std::string& gameVersion, const std::string& id);
    void showLocalWSWithID(const std::string& id) override;

    /// Downloads a batch of pages into the cache; ignored while a batch runs.
    void downloadWSWithIdArrayString(const std::string& ids, int32_t languageIndex, const std::string& gameVersion);
    void downloadWSWithIdArrayString(const std::string& ids) override;
    bool isWSReadyForId(const std::string& id, int32_t languageIndex) const;
    bool isWSReadyForId(const std::string& id) override;
    void deleteWSForId(const std::string& id) override;
    std::string getFilePathForWSWithId(const std::string& id, int32_t languageIndex) const;
    std::string getETagFilePathForWSWithId(const std::string& id, int32_t languageIndex) const;

    /// The page's address for the stored values and a token; empty without an ad server.
    std::string getWelcomeScreenLink(const std::string& token) const;
    void quitWelcomeScreen();
    void orientationChanged();

    bool isInWelcomeScreen() override { return _isInWelcomeScreen; }
    bool isOnScreen() const { return _isOnScreen; }
    bool isDownloading() const { return _isDownloadingWelcomeScreens; }

    /// The validation value that a page of this token must carry: MD5 of the token and the link key, in hex.
    static std::string ExpectedValidation(const std::string& token);
    /// The value after "CntntVldtnIdntfr" in a downloaded page: up to the next ";", the second piece between
    /// double quotes; empty when there is none.
    static std::string FindValidation(const std::string& page);

private:
    struct Download
    {
        std::string id;
        std::string token;
        std::string tag;
        AdHttp::RequestId request = 0;
        bool running = true;
    };

    WelcomeScreen() = default;

    void openPage();
    bool shouldStartLoad(const host::WebNavigation& navigation);
    void pageLoaded();
    void pageFailed(const host::WebLoadError& error);
    void restartWatchdog();
    void stopWatchdog();
    /// For a cached page, tells the CRM what the page did.
    void report(const std::string& text);
    void runBatch(const std::string& ids);
    void downloadEnded(size_t index, const AdHttpReply& reply);
    void endDownload(size_t index);
    static std::string NewToken();

    AdWebPage _page;
    int32_t _languageIndex = 0;
    std::string _gameVersion;
    std::string _welcomeScreenID;
    std::string _token;  ///< of the page shown live
    bool _isInWelcomeScreen = false;
    bool _isOnScreen = false;
    bool _isDownloadingWelcomeScreens = false;
    bool _isLocalWS = false;
    bool _isPAU = false;
    int32_t _remainingWSToDownload = 0;
    host::RunLoop::TimerId _welcomeScreenTimer = 0;
    std::vector<Download> _downloads;
};
