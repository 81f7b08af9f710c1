/*
 * Sends queries to an ad server, turns the answers into keyword lists and works through a list
 * until a network or web view takes the request. `send` starts a request, `replyArrived` frees its
 * connection and passes the outcome on, and the walk pauses at the first network that accepts.
 * That network later reports through the listener or delegate methods, which drop the list on
 * success or resume the walk on failure, so lists and flags carry the state between calls.
 * `initParteners` has to run first, since it sets the product code, version and delegate that
 * later requests use.
 */
#include "Online/Ads/Platform/AdViewController.h"

#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "Online/Ads/Platform/AdDevice.h"
#include "Online/CAdPointCutManager.h"

#include <json/reader.h>
#include <json/value.h>

#include <ctime>
#include <memory>
#include <sstream>

namespace
{

constexpr int kRequestTimeoutSeconds = 13;

/// The next keyword of a list; nothing once it is used up.
std::optional<std::string> TakeNext(std::optional<std::deque<std::string>>& list)
{
    // A missing list and an empty one look the same to the caller. The list itself stays in place
    // when it runs out; the caller resets it.
    if (!list || list->empty())
        return std::nullopt;
    // The text is moved out first because `pop_front` destroys the element.
    std::string next = std::move(list->front());
    list->pop_front();
    return next;
}

// Null when the network is not installed, so callers test the result before using it.
host::AdNetwork* Network(host::AdNetworkKind kind)
{
    return host::FindAdNetwork(kind);
}

/// The parts of a query that every ad-server request shares, after `game_code`.
void AddDevice(AdLink::Query& query, const AdDevice& device, std::string_view language)
{
    query.add("udid", device.macAddress)
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId)
        .add("d", device.machine)
        .add("f", device.systemVersion)
        .add("lg", language);
}

}  // namespace

// Holds the one controller. The pointer stays null until `sharedAdViewController` fills it, which
// lets `Reset` look for a controller without creating one.
std::unique_ptr<AdViewController>& AdViewController::Slot()
{
    static std::unique_ptr<AdViewController> instance;
    return instance;
}

std::deque<std::string> AdViewController::SplitAtBars(const std::string& text)
{
    std::deque<std::string> out;
    size_t start = 0;
    while (true)
    {
        // "A||B" gives "A", "" and "B". After a trailing bar `start` equals the text's length,
        // which `find` and `substr` both accept, so "A|" gives "A" and "".
        const size_t bar = text.find('|', start);
        out.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return out;
        start = bar + 1;
    }
}

AdViewController& AdViewController::sharedAdViewController()
{
    std::unique_ptr<AdViewController>& slot = Slot();
    // Created on first use, and again on the first use after `Reset`.
    if (!slot)
        slot.reset(new AdViewController());
    return *slot;
}

void AdViewController::Reset()
{
    // `forget` runs while the object is still alive: reply callbacks hold its address, so pending
    // requests are cancelled before it is destroyed.
    if (Slot())
        Slot()->forget();
    Slot().reset();
}

void AdViewController::forget()
{
    for (Connection* connection : {&myConnectionBanner, &myConnectionFreeCash, &myConnectionInterstitials,
                                   &myConnectionCinema, &myConnectionCapping, &trackingConnection, &pauCheckConnection})
    {
        if (connection->exists())
            AdHttp::Shared().cancel(connection->id);
    }
    corvantiAdView.close();
    removeVideoAd();
    // The delegate is removed before quitting, so that closing the interstitial does not report
    // back into a controller that is being dropped.
    CorvantiInterstitial::sharedCorvantiInterstitial().setDelegate(nullptr);
    CorvantiInterstitial::sharedCorvantiInterstitial().quitInterstitial();
}

// Stores the language as well as returning it, so a request's index becomes the default for later
// ones. 10 stays 10; 11 and -1 become 0, and `game_lang` follows with the matching link code.
int32_t AdViewController::clampLanguage(int32_t languageIndex)
{
    if (languageIndex >= 11 || languageIndex < 0)
        languageIndex = 0;
    _game_lang = languageIndex;
    game_lang = std::string(AdLink::LanguageCode(languageIndex));
    return languageIndex;
}

// Returns the flags to their starting values and then starts the networks and the report. It also
// clears the state callback and the paying flag, so `setInterstitialChangeStateCallback` and
// `setIsPAU` have to be called after it, not before.
void AdViewController::initParteners(int32_t languageIndex, const std::string& version, const std::string& productCode)
{
    _isInShowFreeCash = false;
    _isCallToFreeCashActive = false;
    _isInCinema = false;
    _isCallToCinemaActive = false;
    _isPauseAd = false;
    // Assigned directly rather than through `setInterstitialState`, so a callback from an earlier
    // start hears nothing.
    currentInterstitialState = kInterstitialIdle;
    interstitialsChangeStateCallback = nullptr;
    _isPAU = false;
    _isCheckingPAUConnectionActive = false;
    _isCheckingPAUConnectionDone = false;
    _excludePAUBanners = false;
    _excludePAUInterstitials = false;
    GAME_CODE = productCode;
    // Must be set before `sendStartupReport`, which reads the version from this member and not
    // from a parameter.
    gameVersion = version;
    CorvantiInterstitial::sharedCorvantiInterstitial().setDelegate(this);

    startNetworks();
    pauseAd();
    // The start-up report keeps index 11 ("AR"), which the other requests send as English.
    _game_lang = languageIndex >= 12 || languageIndex < 0 ? 0 : languageIndex;
    sendStartupReport(_game_lang, productCode);

    adType = kBannerNone;
    m_bannerIsVisible = false;
    adTypeEnumer.reset();
    freeCashTypeEnumer.reset();
}

void AdViewController::startNetworks()
{
    // The networks connect one after the other, as they would on a phone, so that start-up is not held up.
    struct Start
    {
        host::AdNetworkKind kind;
        double delaySeconds;
    };
    // Entries with a delay of 0.0 start inside this call, ahead of the timed ones whatever their
    // place in the table; the others follow at 0.5, 1.5 and 2.5 seconds.
    static constexpr Start kStarts[] = {
        {host::AdNetworkKind::OfferWall, 0.5},      {host::AdNetworkKind::Analytics, 1.5},
        {host::AdNetworkKind::RewardedVideo, 2.5},  {host::AdNetworkKind::Mediation, 0.0},
        {host::AdNetworkKind::VideoAds, 0.0},       {host::AdNetworkKind::InterstitialAds, 0.0},
        {host::AdNetworkKind::PlatformBanner, 0.0},
    };
    for (const Start& start : kStarts)
    {
        if (start.delaySeconds == 0.0)
        {
            if (host::AdNetwork* network = Network(start.kind))
                network->start(*this);
            continue;
        }
        // The network is looked up when the timer fires, so one that was installed or removed in
        // the meantime is judged by its state at that moment.
        host::RunLoop::Main().AddTimer(start.delaySeconds, host::RunLoop::Repeat::Once, [this, kind = start.kind] {
            if (host::AdNetwork* network = Network(kind))
                network->start(*this);
        });
    }
}

void AdViewController::sendStartupReport(int32_t languageIndex, const std::string& productCode)
{
    const AdDevice device = AdDevice::Current();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    // Local time with an underscore between date and time, such as 2001-02-03_04:05:06: 19
    // characters and the terminator, well within the buffer. The same text serves both date
    // fields.
    std::strftime(date, sizeof date, "%Y-%m-%d_%H:%M:%S", &local);
    // Blanks are removed from every value but the identifiers, as the report has always been sent.
    const auto noBlanks = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    AdLink::Query query;
    query.add("game", noBlanks(productCode))
        .add("country", noBlanks(device.country))
        .add("lg", AdLink::LanguageCode(languageIndex))
        .add("ver", "1.7.0")
        .add("d", noBlanks(device.machine))
        .add("f", noBlanks(device.systemVersion))
        .add("udid", noBlanks(device.macAddress))
        .add("date_r", date)
        .add("g_ver", noBlanks(gameVersion))
        .add("ddate", date)
        .add("qzx_rev", "2")
        .add("idfa", device.advertisingId)
        .add("idfv", device.vendorId);
    // When the query cannot be encoded, the report is left out and start-up goes on. The result of
    // `send` is ignored too, as nothing waits for this request.
    if (const auto carriage = query.carriage(AdLink::LinkKey()))
        send(Request::Tracking, "/redir/iadsdkinitializing.php", *carriage);
}

AdViewController::Connection& AdViewController::connectionFor(Request request)
{
    switch (request)
    {
    case Request::Banner: return myConnectionBanner;
    case Request::FreeCash: return myConnectionFreeCash;
    case Request::Interstitials: return myConnectionInterstitials;
    case Request::Cinema: return myConnectionCinema;
    case Request::Capping: return myConnectionCapping;
    case Request::Tracking: return trackingConnection;
    case Request::PauCheck: return pauCheckConnection;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when a new request kind is not handled.
    return trackingConnection;
}

// Returns true only when a request is really under way, so callers set their "active" flags and
// states after it succeeds. `tail` is appended to the URL unchanged, behind the encoded query.
bool AdViewController::send(Request request, const std::string& path, const std::string& carriage,
                            const std::string& tail)
{
    const std::string& server = AdDeployment::Shared().adServer;
    Connection& connection = connectionFor(request);
    if (server.empty())
    {
        connection = {};
        return false;
    }
    // A newer request replaces the older one, whose answer then matches nothing.
    if (connection.exists())
        AdHttp::Shared().cancel(connection.id);
    const AdHttp::RequestId started =
        AdHttp::Shared().get({server + path + "?" + carriage + tail, {}, kRequestTimeoutSeconds},
                             [this, request](const AdHttpReply& reply) { replyArrived(request, reply); });
    // Storing the id after `get` returns relies on replies never arriving inside `get`. A reply
    // handled earlier would clear the connection first, and this line would then mark a finished
    // request as pending. An id of 0 means it did not start.
    connection.id = started;
    return connection.exists();
}

void AdViewController::replyArrived(Request request, const AdHttpReply& reply)
{
    if (!reply.arrived)
    {
        LogInfo("error : %s", reply.error.c_str());
        connectionFor(request) = {};
        requestFailed(request, reply);
        return;
    }
    // The connection is freed before the answer is handled, because handling can call back into
    // the game, and a new interstitial request is refused while the old connection still exists.
    connectionFor(request) = {};
    // A body that is not valid UTF-8 is handled as an empty text, which takes the same path as an
    // answer without a list. The HTTP status plays no part.
    requestFinished(request, AdLink::IsValidUtf8(reply.body) ? reply.body : std::string());
}

void AdViewController::requestFailed(Request request, const AdHttpReply&)
{
    switch (request)
    {
    case Request::Banner:
        adTypeEnumer.reset();
        m_bannerFrame = {};
        break;
    case Request::Interstitials: setInterstitialState(kInterstitialIdle); break;
    // The check is not marked as done, so the next ad request by a paying user can start another.
    case Request::PauCheck: _isCheckingPAUConnectionActive = false; break;
    case Request::FreeCash:
        _isCallToFreeCashActive = false;
        isFreeCashRequestActive = false;
        // A request that merely asked about availability fails silently; the alert is for a user
        // who asked to see the offers.
        if (isFreeCashRequestForCheck)
            LogInfo("Skipping show alert.");
        else
            showNoFreeCashAlert();
        break;
    case Request::Cinema: _isCallToCinemaActive = false; break;
    case Request::Capping:
    case Request::Tracking: break;
    }
}

void AdViewController::requestFinished(Request request, const std::string& text)
{
    switch (request)
    {
    case Request::Banner: bannerListAnswered(text); break;
    case Request::Interstitials: interstitialsAnswered(text); break;
    case Request::PauCheck: payingCheckAnswered(text); break;
    case Request::FreeCash: freeCashAnswered(text); break;
    case Request::Cinema:
        if (text.starts_with("CINEMA:"))
        {
            // 7 is the length of "CINEMA:". With "CINEMA:A|B" the list becomes "A" and "B".
            LogInfo("scriptData cinema = %s", text.c_str() + 7);
            cinemaTypeEnumer = SplitAtBars(text.substr(7));
            showCinemaTypeEnumerator();
            LogInfo("finish");
        }
        _isCallToCinemaActive = false;
        // Only while a list is being worked through: a reply without one leaves cinema free again.
        _isInCinema = cinemaTypeEnumer.has_value();
        break;
    case Request::Capping:
    case Request::Tracking: break;
    }
}

// Users who do not pay pass at once. For a paying user the server must first have said which kinds
// of ad to leave out, and until that answer is in, requests are refused rather than queued.
bool AdViewController::passesPayingGate(bool interstitial)
{
    if (!_isPAU)
        return true;
    const char* kind = interstitial ? "interstitial" : "banner";
    if (_isCheckingPAUConnectionActive)
    {
        LogInfo("%s skipped:PAU check in progress", kind);
        return false;
    }
    if (!_isCheckingPAUConnectionDone)
    {
        // This merely starts the check. Its answer comes later, so the current request is refused
        // and a later one is decided by the result.
        checkPAU();
        LogInfo("%s skipped:PAU verification failed. PAU re-checking will be performed at this time.", kind);
        return false;
    }
    if (interstitial ? _excludePAUInterstitials : _excludePAUBanners)
    {
        LogInfo("%s skipped:PAU", kind);
        return false;
    }
    return true;
}

void AdViewController::setIsPAU(bool paying)
{
    if (paying)
    {
        // Repeating true does not ask the server again. Setting false drops the earlier result, so
        // the next true starts a fresh check.
        if (_isPAU)
            return;
        _isPAU = true;
        checkPAU();
        return;
    }
    _isPAU = false;
    _excludePAUBanners = false;
    _excludePAUInterstitials = false;
    _isCheckingPAUConnectionDone = false;
}

void AdViewController::checkPAU()
{
    if (_isCheckingPAUConnectionActive)
        return;
    const AdDevice device = AdDevice::Current();
    AdLink::Query query;
    query.add("game_code", GAME_CODE);
    // `clampLanguage` also changes `_game_lang`: an index 11 kept from start-up becomes 0 here and
    // stays so.
    AddDevice(query, device, AdLink::LanguageCode(clampLanguage(_game_lang)));
    query.add("game_ver", gameVersion).add("check_pau", "1").add("qzx_rev", "2");
    const auto carriage = query.carriage(AdLink::LinkKey());
    // The flag is raised only once the request is out. If it were raised without one, no reply
    // would come to clear it and the gate would go on refusing ads.
    if (carriage && send(Request::PauCheck, "/redir/ads_server.php", *carriage))
        _isCheckingPAUConnectionActive = true;
}

void AdViewController::payingCheckAnswered(const std::string& text)
{
    LogInfo("data = %s", text.c_str());
    Json::Value document;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    // Member access by key needs an object, so other JSON values are turned away here. An
    // unreadable answer leaves the check not done, and the next gated request repeats it.
    if (Json::parseFromStream(builder, in, &document, &errors) && document.isObject())
    {
        const auto excluded = [&](const char* key) {
            const Json::Value& value = document[key];
            // Only the string "1" excludes a kind; a missing key, "0" or the number 1 does not.
            // {"banners":"1","interstitials":"0"} therefore blocks banners alone.
            return value.isString() && value.asString() == "1";
        };
        _excludePAUBanners = excluded("banners");
        _excludePAUInterstitials = excluded("interstitials");
        _isCheckingPAUConnectionDone = true;
    }
    _isCheckingPAUConnectionActive = false;
}

// Reduces the five internal states to the game's three codes: the requested, trying and asked
// states all give 0.
int32_t AdViewController::getInterstitialsState() const
{
    switch (currentInterstitialState)
    {
    case kInterstitialIdle: return 2;
    case kInterstitialOnScreen: return 1;
    default: return 0;
    }
}

void AdViewController::setInterstitialState(int32_t state)
{
    // The state is stored before the callback runs, so a callback that queries the controller sees
    // the new value. Trying and asked are silent: a request that goes through two networks and
    // fails at both reports 0 once, then 2.
    currentInterstitialState = state;
    if (interstitialsChangeStateCallback == nullptr || state == kInterstitialTrying || state == kInterstitialAsked)
        return;
    interstitialsChangeStateCallback(getInterstitialsState());
}

bool AdViewController::showInterstitialWithTags(const std::string& tags)
{
    // Reuses the language and product code stored by the latest start or request.
    return showInterstitialOnView(_game_lang, GAME_CODE, tags);
}

bool AdViewController::showInterstitialOnView(int32_t languageIndex, const std::string& productCode,
                                              const std::optional<std::string>& tags)
{
    if (!passesPayingGate(true))
        return false;
    // Refused while another interstitial request is pending, or while free cash is being
    // requested, worked through or shown, since both share the networks and their reports.
    if (myConnectionInterstitials.exists() || freeCashTypeEnumer || _isInShowFreeCash || myConnectionFreeCash.exists())
        return false;
    // Kept for the later steps: `showCorvantiInterstitial` and `showInterstitialWithTags` read the
    // code from this member.
    GAME_CODE = productCode;
    const AdDevice device = AdDevice::Current();
    AdLink::Query query;
    query.add("game_code", productCode);
    AddDevice(query, device, AdLink::LanguageCode(clampLanguage(languageIndex)));
    query.add("interstitials", "1").add("game_ver", gameVersion).add("qzx_rev", "2");
    if (tags)
        query.add("tags", *tags);
    LogInfo("AD script(interstitial): URL: %s", query.text().value_or("").c_str());
    const auto carriage = query.carriage(AdLink::LinkKey());
    // On failure the state is left alone, so the game learns of it from the return value and gets
    // no callback.
    if (!carriage || !send(Request::Interstitials, "/redir/appleads.php", *carriage))
        return false;
    setInterstitialState(kInterstitialRequested);
    return true;
}

void AdViewController::interstitialsAnswered(const std::string& text)
{
    // An answer without the prefix means there is nothing to show, and the game hears code 2.
    if (!text.starts_with("INTERSTITIALS:"))
    {
        setInterstitialState(kInterstitialIdle);
        return;
    }
    LogInfo("scriptData interstitials = %s", text.c_str() + 14);
    // 14 is the length of "INTERSTITIALS:". With nothing behind the prefix the list holds one
    // empty keyword, which matches no network, so the walk ends in the idle state.
    interstitialTypeEnumer = SplitAtBars(text.substr(14));
    setInterstitialState(kInterstitialTrying);
    showInterstitialTypeEnumerator();
    LogInfo("finish");
}

// Starts or resumes the walk. Keywords are removed before they are tried, so after a failure the
// next call continues with the following one. When a network accepts, the list stays set, even if
// now empty, because `adFailed` takes a set list as the sign of an unfinished walk.
void AdViewController::showInterstitialTypeEnumerator()
{
    struct Network
    {
        const char* keyword;
        bool (AdViewController::*show)();
    };
    static constexpr Network kNetworks[] = {
        {"CORVANTI", &AdViewController::showCorvantiInterstitial},
        {"YUME", &AdViewController::showYUMEAd},
        {"CHARTBOOST", &AdViewController::showChartBoostInterstitial},
        {"BURSTLY", &AdViewController::showBurstlyInterstitial},
        {"TAPJOY", &AdViewController::showTapjoyInterstitial},
        {"FLURRY", &AdViewController::showFlurryInterstitial},
    };
    while (interstitialTypeEnumer)
    {
        const std::optional<std::string> keyword = TakeNext(interstitialTypeEnumer);
        if (!keyword)
        {
            interstitialTypeEnumer.reset();
            setInterstitialState(kInterstitialIdle);
            return;
        }
        LogInfo("showInterstitialdTypeEnumerator : %s", keyword->c_str());
        for (const Network& network : kNetworks)
            if (*keyword == network.keyword && (this->*network.show)())
                return;
        // An unknown keyword, or a network that is not installed here, moves on to the next.
    }
}

bool AdViewController::showNetworkInterstitial(host::AdNetworkKind kind, const char* space)
{
    host::AdNetwork* network = Network(kind);
    if (network == nullptr)
        return false;
    // Set before asking, because `adFailed` acts on interstitial failures only in this state. If
    // the network declines at once, the state goes back to trying and the caller moves on.
    setInterstitialState(kInterstitialAsked);
    if (network->show(host::AdFormat::Interstitial, space))
        return true;
    setInterstitialState(kInterstitialTrying);
    return false;
}

bool AdViewController::showCorvantiInterstitial()
{
    setInterstitialState(kInterstitialAsked);
    CorvantiInterstitial::sharedCorvantiInterstitial().showOnView(_game_lang, GAME_CODE, gameVersion, 0);
    // The request counts as accepted here; whether the page loads is learned later from the
    // delegate methods, which end or resume the walk.
    return true;
}

bool AdViewController::showYUMEAd()
{
    LogInfo("Ad available for: %d", 1);
    // While this flag is set, new interstitial requests are refused. It is raised before the
    // network is asked and lowered again when the network does not take the request.
    _isInShowFreeCash = true;
    if (showNetworkInterstitial(host::AdNetworkKind::VideoAds, ""))
        return true;
    _isInShowFreeCash = false;
    return false;
}

bool AdViewController::showChartBoostInterstitial()
{
    return showNetworkInterstitial(host::AdNetworkKind::InterstitialAds, "");
}

bool AdViewController::showBurstlyInterstitial()
{
    return showNetworkInterstitial(host::AdNetworkKind::Mediation, "");
}

bool AdViewController::showTapjoyInterstitial()
{
    return showNetworkInterstitial(host::AdNetworkKind::OfferWall, "");
}

bool AdViewController::showFlurryInterstitial()
{
    // Raised before asking because `adFailed` ignores this network's failures while the flag is
    // down, which would leave the walk stuck.
    _flurryCallActive = true;
    if (showNetworkInterstitial(host::AdNetworkKind::Analytics, "UNIQUE_HOOK_INTERSTITIAL"))
        return true;
    _flurryCallActive = false;
    return false;
}

// A loaded page ends the walk it came from by dropping that list: types 1 and 2 belong to free
// cash, 3 to cinema, and the rest to interstitials.
void AdViewController::CorvantiInterstitialDidFinishLoading(int32_t type)
{
    switch (type)
    {
    case 1:
    case 2:
        _isInShowFreeCash = true;
        freeCashTypeEnumer.reset();
        break;
    case 3: cinemaTypeEnumer.reset(); break;
    default:
        setInterstitialState(kInterstitialOnScreen);
        interstitialTypeEnumer.reset();
        break;
    }
}

// The counterpart for a failed load: the same types pick the list whose next keyword is tried.
void AdViewController::CorvantiInterstitialDidFailToLoad(int32_t type)
{
    switch (type)
    {
    case 1:
    case 2:
        _isInShowFreeCash = false;
        showFreeCashTypeEnumerator();
        break;
    case 3: showCinemaTypeEnumerator(); break;
    default:
        setInterstitialState(kInterstitialTrying);
        showInterstitialTypeEnumerator();
        break;
    }
}

// The type is not looked at: both flags are cleared and the game hears code 2, whichever kind of
// page has ended.
void AdViewController::CorvantiInterstitialEnded(int32_t)
{
    _isInShowFreeCash = false;
    _isInCinema = false;
    setInterstitialState(kInterstitialIdle);
    AdPointCutRefreshRewards("corvanti");
}

void AdViewController::adShown(host::AdNetworkKind kind, host::AdFormat format)
{
    using Kind = host::AdNetworkKind;
    if (format == host::AdFormat::Banner)
    {
        bannerDidLoadAD();
        return;
    }
    // The analytics network's report does not tell by its format which list it answers, so the
    // lists decide: with a free-cash list set and no interstitial list, it counts as free cash.
    const bool freeCash = format == host::AdFormat::OfferWall || format == host::AdFormat::Video ||
                          (kind == Kind::Analytics && freeCashTypeEnumer && !interstitialTypeEnumer);
    if (freeCash)
    {
        _isInShowFreeCash = true;
        freeCashTypeEnumer.reset();
        return;
    }
    // An interstitial is on screen.
    if (kind == Kind::Mediation || kind == Kind::OfferWall || kind == Kind::Analytics || kind == Kind::VideoAds)
        _isInShowFreeCash = true;
    // The list goes first, so that a late failure report finds no unfinished walk and cannot bring
    // up a second ad over this one.
    interstitialTypeEnumer.reset();
    setInterstitialState(kInterstitialOnScreen);
}

void AdViewController::adClosed(host::AdNetworkKind kind, host::AdFormat format)
{
    using Kind = host::AdNetworkKind;
    if (format == host::AdFormat::Banner)
    {
        hideBanner();
        // A closed banner is hidden and requested again from its own network; any kind other than
        // the platform's is taken as mediation.
        showBannerUsingAdType(kind == Kind::PlatformBanner ? kBannerPlatform : kBannerMediation);
        return;
    }
    _isInShowFreeCash = false;
    if (kind == Kind::Analytics)
        _flurryCallActive = false;
    // Closing a video or an offer wall leaves the interstitial state as it is and sends the game
    // no code.
    if (format == host::AdFormat::Interstitial)
    {
        interstitialTypeEnumer.reset();
        setInterstitialState(kInterstitialIdle);
    }
    // Rewards are refreshed on closing for these two networks; the rewarded video does so in
    // `adRewarded` instead.
    switch (kind)
    {
    case Kind::OfferWall: AdPointCutRefreshRewards("tapjoy"); break;
    case Kind::Analytics: AdPointCutRefreshRewards("flurry"); break;
    case Kind::RewardedVideo: LogInfo("AdColony  video ad finished for zone %s", "1"); break;
    default: break;
    }
}

void AdViewController::adFailed(host::AdNetworkKind kind, host::AdFormat format, const std::string& reason)
{
    using Kind = host::AdNetworkKind;
    LogInfo("Failed to load ad: %s", reason.c_str());
    if (format == host::AdFormat::Banner)
    {
        bannerDidFailToLoadAD();
        return;
    }
    _isInShowFreeCash = false;
    if (kind == Kind::Analytics)
    {
        // Without a call in progress the failure belongs to nothing that is waiting, and acting on
        // it would skip a keyword.
        if (!_flurryCallActive)
            return;
        _flurryCallActive = false;
    }
    if (format == host::AdFormat::Interstitial && !(kind == Kind::Analytics && freeCashTypeEnumer))
    {
        // Late failures stop here: once an ad is on screen the list is gone, and outside the asked
        // state no network's answer is awaited.
        if (!interstitialTypeEnumer || currentInterstitialState != kInterstitialAsked)
            return;
        setInterstitialState(kInterstitialTrying);
        showInterstitialTypeEnumerator();
        return;
    }
    // What remains belongs to free cash, including an analytics interstitial that failed while a
    // free-cash list is set, so that list moves on.
    showFreeCashTypeEnumerator();
}

// For a rewarded video the amount is not used and the rewards are refreshed; for mediation the
// amount is passed on as a balance. Other networks' reports are ignored.
void AdViewController::adRewarded(host::AdNetworkKind kind, int amount)
{
    if (kind == host::AdNetworkKind::RewardedVideo)
    {
        AdPointCutRefreshRewards("adcolony");
        return;
    }
    if (kind == host::AdNetworkKind::Mediation)
    {
        LogInfo("didUpdateBalance - %d", amount);
        updateLocalBalance(amount);
    }
}

void AdViewController::updateLocalBalance(int balance)
{
    LogInfo("Balance from Bursty  - %d", balance);
    // Only what the account gained is credited; the network takes it off the account's "cash" as it pays.
    if (balance > 0)
        CreditMediationReward(balance);
}
