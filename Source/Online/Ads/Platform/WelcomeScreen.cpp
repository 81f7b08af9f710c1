/*
 * Shows one ad page at a time over the game, live from the ad server or from a cached file, and
 * fills that cache in batches. A show call opens the web page and starts its load; shouldStartLoad
 * then sees its navigations and turns special addresses into actions that close the page.
 * pageLoaded puts the page on screen, a live one only after its validation value matches the
 * current token. Downloads run beside this but build their addresses from the same stored
 * language, version and id. Closing goes through quitWelcomeScreen, which resets the state that
 * the next show call tests.
 */
#include "Online/Ads/Platform/WelcomeScreen.h"

#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdDevice.h"
#include "Online/Ads/Platform/InGameBrowser.h"
#include "Online/CAdLinkHandler.h"
#include "host/Clock.h"
#include "host/Directories.h"
#include "nimbar/crm/CrmManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{

constexpr double kWatchdogSeconds = 15.0;
// Used in two ways: a live page evaluates it as a script expression, while a downloaded page is
// searched for it as plain text.
constexpr const char* kValidationMarker = "CntntVldtnIdntfr";
// deleteWSForId walks the indexes 0 to 11. An index with its own language code beyond that range
// would leave its cache files behind.
constexpr int kLanguageCount = 12;

/// Writes through a temporary file beside the target, so that a cut write leaves the old file.
bool WriteAtomically(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".part";
    {
        // The inner block closes the stream before the rename. The explicit flush brings a failed
        // write to light while the old target is still untouched.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// A file that is missing or can't be opened reads as an empty string, which runBatch takes as "no
// stored tag".
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Whether the text may stand as a header's value: a line break or another control byte would end the header and
/// start another of the file's choosing.
bool IsHeaderValue(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there and count
        // as a control byte, but as unsigned it is 195 and passes.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

}  // namespace

WelcomeScreen& WelcomeScreen::sharedWelcomeScreen()
{
    static WelcomeScreen instance;
    return instance;
}

std::string WelcomeScreen::NewToken()
{
    const double seconds = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    char text[64];
    // "%f" prints six decimals, so the hashed text changes with each microsecond: 1700000000.25
    // seconds becomes "1700000000.250000".
    std::snprintf(text, sizeof text, "%f", seconds);
    return AdLink::Md5Hex(text);
}

std::string WelcomeScreen::ExpectedValidation(const std::string& token)
{
    return AdLink::Md5Hex(token + AdLink::LinkKey());
}

std::string WelcomeScreen::FindValidation(const std::string& page)
{
    // Each early return gives an empty string, which can't equal the 32 hex digits of an MD5, so
    // the caller refuses the page.
    if (!AdLink::IsValidUtf8(page))
        return {};
    const size_t marker = page.find(kValidationMarker);
    if (marker == std::string::npos)
        return {};
    // For a page holding CntntVldtnIdntfr = "ab12"; the declaration is the text from after the
    // marker up to the semicolon. Its quotes stand at 3 and 8, so substr(4, 4) gives ab12. Without
    // a semicolon the declaration runs to the end of the page, and without a closing quote the
    // value runs to the end of the declaration.
    const size_t start = marker + std::string_view(kValidationMarker).size();
    const size_t end = page.find(';', start);
    const std::string declaration = page.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t open = declaration.find('"');
    if (open == std::string::npos)
        return {};
    const size_t close = declaration.find('"', open + 1);
    return declaration.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::string WelcomeScreen::getWelcomeScreenLink(const std::string& token) const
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
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("game_ver", _gameVersion)
        .add("ver", "1.0.0")
        .add("tk", token)
        .add("is_pau", _isPAU ? "1" : "0")
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId);
    // A pop-up's id follows the whole template.
    if (!_welcomeScreenID.empty())
        query.add("id", _welcomeScreenID);
    LogDebug("%s", query.text().value_or("").c_str());
    // If the query can't be encoded, the result is empty, just as without a server, and callers
    // then request nothing.
    const std::optional<std::string> carriage = query.carriage(AdLink::LinkKey());
    return carriage ? server + "/redir/ads/splashscreen_view.php?" + *carriage + "&qzx_rev=1&ingamebrowser=1"
                    : std::string();
}

void WelcomeScreen::openPage()
{
    host::WebViewEvents events;
    events.shouldLoad = [this](const host::WebNavigation& navigation) { return shouldStartLoad(navigation); };
    events.loadFinished = [this] { pageLoaded(); };
    events.loadFailed = [this](const host::WebLoadError& error) { pageFailed(error); };
    _page.open(std::move(events));
    // This must be set before orientationChanged, which returns at once while no page is open and
    // would leave the window without its frame.
    _isInWelcomeScreen = true;
    orientationChanged();
}

void WelcomeScreen::showOnView(int32_t languageIndex, const std::string& gameVersion, const std::string& id)
{
    if (_isInWelcomeScreen)
        return;
    _isLocalWS = false;
    _isOnScreen = false;
    _gameVersion = gameVersion;
    _welcomeScreenID = id;
    _languageIndex = languageIndex;
    // The token must be stored before the link is built: the server receives it in the link, and
    // pageLoaded later derives the expected value from the same member.
    _token = NewToken();
    const std::string link = getWelcomeScreenLink(_token);
    // Without an ad server there is no page to ask for, and no view is made.
    if (link.empty())
    {
        LogInfo("welcome screen: no ad server is configured");
        _token.clear();
        _welcomeScreenID.clear();
        return;
    }
    openPage();
    _page.view()->Load({link, "GET", "", {}});
}

void WelcomeScreen::showWSWithLanguageIndex(int32_t languageIndex, const std::string& id)
{
    showOnView(languageIndex, _gameVersion, id);
}

void WelcomeScreen::showLocalOnView(int32_t languageIndex, const std::string& gameVersion, const std::string& id)
{
    if (_isInWelcomeScreen)
        return;
    _isLocalWS = true;
    _isOnScreen = false;
    _gameVersion = gameVersion;
    _languageIndex = languageIndex;
    // An unsafe id also counts as not ready, and runBatch then refuses it. The end of a download
    // shows nothing by itself, so the caller has to ask again later.
    if (!isWSReadyForId(id, languageIndex))
    {
        downloadWSWithIdArrayString(id, _languageIndex, _gameVersion);
        return;
    }
    _welcomeScreenID = id;
    openPage();
    const std::string html = ReadWholeFile(getFilePathForWSWithId(id, languageIndex));
    _page.view()->LoadHtml(html, AdDeployment::Shared().adServer);
}

void WelcomeScreen::showLocalWSWithID(const std::string& id)
{
    showLocalOnView(_languageIndex, _gameVersion, id);
}

void WelcomeScreen::orientationChanged()
{
    if (!_isInWelcomeScreen)
        return;
    const AdDevice device = AdDevice::Current();
    const float width = device.isTablet ? 760.0f : 438.0f;
    const float height = device.isTablet ? 504.0f : 278.0f;
    // The game lies on its side, so the screen's height is the horizontal extent. On a 320 by 480
    // phone, x is (480 - 438) / 2 = 21 and y is (320 - 278) / 2 = 21.
    _page.setFrame({(device.screenHeight - width) / 2.0f, (device.screenWidth - height) / 2.0f, width, height});
}

void WelcomeScreen::restartWatchdog()
{
    // The old timer is cancelled first, so at most one is pending and the 15 seconds count from
    // the latest navigation, not from the opening of the page.
    stopWatchdog();
    _welcomeScreenTimer = host::RunLoop::Main().AddTimer(kWatchdogSeconds, host::RunLoop::Repeat::Once, [this] {
        // The timer has already fired, so its id is cleared before quitting; otherwise
        // stopWatchdog would cancel a timer that is over.
        _welcomeScreenTimer = 0;
        quitWelcomeScreen();
    });
}

void WelcomeScreen::stopWatchdog()
{
    if (_welcomeScreenTimer != 0)
        host::RunLoop::Main().CancelTimer(_welcomeScreenTimer);
    _welcomeScreenTimer = 0;
}

void WelcomeScreen::report(const std::string& text)
{
    if (_isLocalWS)
        nimbar::CrmManager::GetInstance()->OnPopupEvent(text.c_str());
}

bool WelcomeScreen::shouldStartLoad(const host::WebNavigation& navigation)
{
    const std::string& url = navigation.url;
    LogInfo("should start:%s", url.c_str());
    // Even a navigation that is refused below restarts the timer; the branches that close the page
    // stop it again through quitWelcomeScreen.
    restartWatchdog();
    if (AdPages::ReissueTapped(_page.view(), navigation))
        return false;
    std::string rest;
    if (AdDeployment::Shared().isStoreAddress(url, true))
    {
        AdPages::OpenOutside(url);
        // The address is reported before the page closes, because quitting sends its own "quit"
        // event and the CRM should receive the cause first.
        report(url);
        quitWelcomeScreen();
        return false;
    }
    if (AdPages::TakePrefix(url, "link:", &rest))
    {
        AdPages::OpenOutside(rest);
        report(url);
        quitWelcomeScreen();
        return false;
    }
    if (AdPages::TakePrefix(url, "play:", &rest))
    {
        AdPages::OpenOutside(rest);
        stopWatchdog();
        report(url);
        quitWelcomeScreen();
        return false;
    }
    if (AdPages::TakePrefix(url, "exit:"))
    {
        quitWelcomeScreen();
        return false;
    }
    if (AdPages::TakePrefix(url, "browser:", &rest))
    {
        // The browser is a singleton that keeps its values between uses, so version, language and
        // link are set before show() reads them.
        InGameBrowser& browser = InGameBrowser::sharedInGameBrowser();
        browser.setGameVersion(_gameVersion);
        browser.setLanguageIndex(_languageIndex);
        browser.setBaseLink(rest);
        browser.show();
        quitWelcomeScreen();
        return false;
    }
    if (AdPages::TakePrefix(url, "goto:", &rest))
    {
        // If the handler has already closed this screen, the quit below returns at its first
        // check.
        CAdLinkHandler::handleLinkCommand(rest.c_str());
        report(url);
        quitWelcomeScreen();
        return false;
    }
    return true;
}

void WelcomeScreen::pageLoaded()
{
    stopWatchdog();
    // Further loads inside a page that is already on screen end here too and need no second check.
    if (!_isInWelcomeScreen || _isOnScreen)
        return;
    // A cached page was compared with its token before it was stored, and showing it sets no
    // token, so there is nothing to compare now.
    if (_isLocalWS)
    {
        _page.show();
        _isOnScreen = true;
        return;
    }
    const std::string expected = ExpectedValidation(_token);
    _page.view()->Evaluate(kValidationMarker, [this, expected](std::optional<std::string> value) {
        // The script's answer may come after the page was closed or replaced. The expected value
        // captured at the request is compared with that of the current token, so a late answer
        // can't show or close a different page.
        if (!_isInWelcomeScreen || _isOnScreen || expected != ExpectedValidation(_token))
            return;
        if (!value || *value != expected)
        {
            LogInfo("invalid content");
            quitWelcomeScreen();
            return;
        }
        _page.show();
        _isOnScreen = true;
    });
}

void WelcomeScreen::pageFailed(const host::WebLoadError& error)
{
    // An interrupted load leaves the page open; other failures close it, even when it is already
    // on screen.
    if (!_isInWelcomeScreen || error.interrupted)
        return;
    quitWelcomeScreen();
    LogInfo("Error:%s", error.description.c_str());
}

void WelcomeScreen::quitWelcomeScreen()
{
    // Several paths may quit the same page. This check lets only the first one through, so "quit"
    // is reported once per opening.
    if (!_isInWelcomeScreen)
        return;
    LogInfo("WelcomeScreen...");
    report("quit");
    _token.clear();
    _welcomeScreenID.clear();
    _page.close();
    _isOnScreen = false;
    _isInWelcomeScreen = false;
    stopWatchdog();
}

std::string WelcomeScreen::getFilePathForWSWithId(const std::string& id, int32_t languageIndex) const
{
    // Id and language together name the file, so each language has its own copy. Ids must pass
    // IsSafePopupId before they get here, as this method doesn't check them.
    return host::GetDirectory(host::Directory::Caches) + "/ws_" + id + "_" +
           std::string(AdLink::LanguageCode(languageIndex)) + ".html";
}

std::string WelcomeScreen::getETagFilePathForWSWithId(const std::string& id, int32_t languageIndex) const
{
    return host::GetDirectory(host::Directory::Caches) + "/ws_" + id + "_" +
           std::string(AdLink::LanguageCode(languageIndex)) + ".tag";
}

void WelcomeScreen::downloadWSWithIdArrayString(const std::string& ids, int32_t languageIndex,
                                                const std::string& gameVersion)
{
    if (_isDownloadingWelcomeScreens)
        return;
    // The flag is set before the batch is posted, so a second request arriving before runBatch
    // starts is ignored as well.
    _isDownloadingWelcomeScreens = true;
    _gameVersion = gameVersion;
    _languageIndex = languageIndex;
    host::RunLoop::Main().Post([this, ids] { runBatch(ids); });
}

void WelcomeScreen::downloadWSWithIdArrayString(const std::string& ids)
{
    downloadWSWithIdArrayString(ids, _languageIndex, _gameVersion);
}

void WelcomeScreen::runBatch(const std::string& ids)
{
    _downloads.clear();
    size_t start = 0;
    while (start < ids.size())
    {
        // "a1,b2" gives "a1" from 0 to 2, then "b2" from 3 to 5. An empty piece, as in "a1,,b2",
        // is refused by the id check; a trailing comma adds no piece.
        size_t end = ids.find(',', start);
        if (end == std::string::npos)
            end = ids.size();
        const std::string id = ids.substr(start, end - start);
        start = end + 1;
        // The id names cache files: one that could reach outside the cache is refused.
        if (!nimbar::CrmManager::IsSafePopupId(id))
        {
            LogWarning("welcome page id '%s' refused: only 1 to 64 letters, digits, '_' and '-'", id.c_str());
            continue;
        }
        _downloads.push_back({id, NewToken(), {}, 0, true});
    }
    // The list is complete and counted before any request begins, so the indexes held by the
    // callbacks stay valid and an early end can't finish the batch too soon.
    _remainingWSToDownload = static_cast<int32_t>(_downloads.size());
    // An empty batch ends at once, so that later batches are not ignored.
    if (_downloads.empty())
    {
        _isDownloadingWelcomeScreens = false;
        return;
    }
    for (size_t index = 0; index < _downloads.size(); ++index)
    {
        Download& download = _downloads[index];
        // getWelcomeScreenLink reads the id from the member, so the download's id is lent to it
        // and the id of a page that may be open is put back.
        const std::string savedId = std::exchange(_welcomeScreenID, download.id);
        const std::string link = getWelcomeScreenLink(download.token);
        _welcomeScreenID = savedId;
        const std::string tagPath = getETagFilePathForWSWithId(download.id, _languageIndex);
        download.tag = ReadWholeFile(tagPath);
        if (!IsHeaderValue(download.tag))
        {
            LogWarning("%s: the stored tag holds a control character; the page is asked for without it",
                       tagPath.c_str());
            download.tag.clear();
        }
        LogInfo("tag from file:%s;langIndex:%d file:%s", download.tag.c_str(), _languageIndex, tagPath.c_str());
        AdHttpRequest request{link, {}, 13};
        if (!download.tag.empty())
            request.headers.emplace_back("If-None-Match", download.tag);
        if (!link.empty())
            download.request =
                AdHttp::Shared().get(request, [this, index](const AdHttpReply& reply) { downloadEnded(index, reply); });
    }
    // Downloads that could not start end now, in order, after the others were begun.
    for (size_t index = 0; index < _downloads.size() && _isDownloadingWelcomeScreens; ++index)
        if (_downloads[index].request == 0)
            endDownload(index);
}

void WelcomeScreen::downloadEnded(size_t index, const AdHttpReply& reply)
{
    // Ignores a reply whose entry has already ended or whose batch has been cleared.
    if (index >= _downloads.size() || !_downloads[index].running)
        return;
    Download& download = _downloads[index];
    if (!reply.etag.empty())
        download.tag = reply.etag;
    if (reply.arrived && reply.status == 304)
        LogInfo("ws %s not modified", download.id.c_str());
    else if (reply.arrived && reply.status == 200)
    {
        const std::string page = getFilePathForWSWithId(download.id, _languageIndex);
        // The page is written before its tag. If the tag's write fails, the old tag stays and the
        // next request can still fetch the page; a new tag beside an old page would draw a 304 and
        // keep the old page.
        if (FindValidation(reply.body) != ExpectedValidation(download.token))
            LogInfo("create file:%s failed. invalid content.", page.c_str());
        else if (WriteAtomically(page, reply.body) &&
                 WriteAtomically(getETagFilePathForWSWithId(download.id, _languageIndex), download.tag))
            LogInfo("create file:%s", page.c_str());
        else
            LogWarning("create file:%s failed: it could not be written", page.c_str());
    }
    else
        LogInfo("ws %s: download failed (%d %s)", download.id.c_str(), reply.status, reply.error.c_str());
    // Runs for success, 304 and failure alike, or the batch would never end. It comes last because
    // it may clear _downloads, which leaves the reference above dangling.
    endDownload(index);
}

void WelcomeScreen::endDownload(size_t index)
{
    if (!_downloads[index].running)
        return;
    _downloads[index].running = false;
    // With three ids the count goes 3, 2, 1, 0, and the last one to end, in whatever order, frees
    // the way for the next batch.
    if (--_remainingWSToDownload <= 0)
    {
        _downloads.clear();
        _isDownloadingWelcomeScreens = false;
    }
}

bool WelcomeScreen::isWSReadyForId(const std::string& id, int32_t languageIndex) const
{
    if (!nimbar::CrmManager::IsSafePopupId(id))
        return false;
    // A page whose download is still running counts as not ready, even if an older copy is in the
    // cache, because that copy may be about to be replaced.
    for (const Download& download : _downloads)
        if (_isDownloadingWelcomeScreens && download.running && download.id == id)
            return false;
    std::error_code error;
    return std::filesystem::exists(getFilePathForWSWithId(id, languageIndex), error);
}

bool WelcomeScreen::isWSReadyForId(const std::string& id)
{
    return isWSReadyForId(id, _languageIndex);
}

void WelcomeScreen::deleteWSForId(const std::string& id)
{
    if (!nimbar::CrmManager::IsSafePopupId(id))
        return;
    for (int32_t language = 0; language < kLanguageCount; ++language)
    {
        std::error_code error;
        std::filesystem::remove(getFilePathForWSWithId(id, language), error);
        // The tag has to go with the page: a tag left alone would make the next request
        // conditional, and a 304 would bring no page. The error_code overloads keep a failed
        // removal from throwing.
        std::filesystem::remove(getETagFilePathForWSWithId(id, language), error);
    }
}
