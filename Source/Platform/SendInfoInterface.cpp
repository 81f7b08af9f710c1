/*
 * Builds an encrypted launch or resume report, posts it through a hidden web view and keeps a
 * local list of failed attempts. QZXSendGameInfo builds the link on the caller's thread, stores it
 * in the mutex-guarded g_last and queues sendInfo on the main run loop. There the page load, the
 * timer and the reachability check compete, and the first to finish ends the report through
 * EndReport. An instance holds a reference to itself from posting to that end, so it must be
 * created through Create.
 */
#include "Platform/SendInfoInterface.h"

#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdDeployment.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Directories.h"
#include "host/Reachability.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

namespace
{

constexpr const char* kInstallDateFile = "dateI";
constexpr const char* kFailedReportsFile = "dateS";
constexpr const char* kReportPath = "/redir/iphoneloading.php?data=%@&enc=2";
constexpr const char* kLaunchMarker = "#";
constexpr const char* kResumeMarker = "F#";
constexpr host::WebViewFrame kHiddenFrame{-100, 0, 100, 100};

/// What the process remembers of the last report built: its code stands in for a refused one, its link is what
/// `sendInfo` posts, and its resume flag marks a failure.
struct LastReport
{
    std::string gameCode;
    std::string link;
    bool resume = false;
};

// Guards g_last, which the building thread writes and the run loop's thread reads.
std::mutex g_lastMutex;
LastReport g_last;

// Returns a copy, so callers can use the strings after the lock is released.
LastReport TakeLast()
{
    const std::scoped_lock lock(g_lastMutex);
    return g_last;
}

std::string DocumentPath(const char* name)
{
    return host::GetDirectory(host::Directory::Documents) + "/" + name;
}

// Nothing means that the file cannot be opened, while an existing empty file gives empty text.
// RecordFailure relies on this difference.
std::optional<std::string> ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Writes the whole file under another name first, so that a cut write never leaves half an install date.
bool WriteTextAtomically(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".new";
    {
        // The inner block closes the stream before the rename, so the finished file is what moves
        // into place. A failed write returns earlier and leaves the old file untouched.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// Removes spaces only, wherever they stand: "1.2 b" becomes "1.2b". Tabs and line ends stay.
std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

std::string Identifier(const std::string& value)
{
    return value.empty() ? std::string(AdLink::kZeroUuid) : value;
}

}  // namespace

// The constructor is private, which std::make_shared cannot reach, hence the plain new. Shared
// ownership is required because the posting steps call shared_from_this.
std::shared_ptr<sendInfoInterface> sendInfoInterface::Create()
{
    return std::shared_ptr<sendInfoInterface>(new sendInfoInterface());
}

sendInfoInterface::~sendInfoInterface()
{
    if (_siTimer != 0)
        host::RunLoop::Main().CancelTimer(_siTimer);
}

// Index 0 and any index outside the table give "EN"; 2 gives "DE" and 12 gives "TH".
std::string_view sendInfoInterface::ReportLanguageCode(int reportLanguageIndex)
{
    static constexpr std::array<std::string_view, 13> kCodes = {"EN", "FR", "DE", "IT", "SP", "JP", "KR",
                                                                "CN", "BR", "RU", "TR", "AR", "TH"};
    return reportLanguageIndex >= 0 && reportLanguageIndex < static_cast<int>(kCodes.size())
               ? kCodes[static_cast<size_t>(reportLanguageIndex)]
               : kCodes[0];
}

// A four-digit year gives 19 characters, which fit the 32-byte buffer with their terminator. The
// text has no spaces, so it passes through WithoutBlanks unchanged.
std::string sendInfoInterface::FormatTime(int64_t calendarSeconds)
{
    const std::time_t seconds = static_cast<std::time_t>(calendarSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H:%M:%S", &local);
    return text;
}

std::string sendInfoInterface::ReportServiceAddress()
{
    // A variable that is set but empty counts as unset and falls through to the ad server.
    if (const char* value = std::getenv("SPEEDHALL_REPORT_URL"); value && *value)
    {
        std::string address = value;
        // The report path starts with a slash, so trailing ones are dropped to avoid doubling it.
        while (address.ends_with('/'))
            address.pop_back();
        return address;
    }
    return AdDeployment::Shared().adServer;
}

std::string sendInfoInterface::LastLink()
{
    return TakeLast().link;
}

// Returns the slot itself by reference, so that the caller can replace the report as well as read
// it.
std::shared_ptr<sendInfoInterface>& sendInfoInterface::BridgeReport()
{
    static std::shared_ptr<sendInfoInterface> report;
    return report;
}

void sendInfoInterface::ResetProcessState()
{
    BridgeReport().reset();
    const std::scoped_lock lock(g_lastMutex);
    g_last = {};
}

std::string sendInfoInterface::macaddress_tracking()
{
    return host::MacAddress();
}

std::optional<std::vector<uint8_t>> sendInfoInterface::EncryptAES_TRACKING(const std::string& key,
                                                                           std::span<const uint8_t> data)
{
    return AdLink::Encrypt(key, data);
}

std::optional<std::string> sendInfoInterface::encodeBase64WithData_TRACKING(std::span<const uint8_t> data)
{
    if (data.empty())
        return std::nullopt;
    return AdLink::Encode(data);
}

// Collects the report's keys in a fixed order. "resume" and "ate" appear only when they apply,
// whereas "idfa" and "idfv" are always present, with a fixed identifier for a missing one. An
// empty country is sent as "XX". If the query yields no text the result is empty, which the caller
// treats as a report that cannot be sent.
std::string sendInfoInterface::BuildQuery(int reportLanguageIndex, const std::string& gameVersion,
                                          const std::string& gameCode, bool resume,
                                          const std::string& installDate) const
{
    // Each value is escaped where it goes in, so that no value adds keys or turns into a later placeholder.
    const host::DeviceInfo& device = host::Device();
    AdLink::Query query;
    query.add("game", WithoutBlanks(gameCode))
        .add("country", WithoutBlanks(device.locale.countryCode.empty() ? "XX" : device.locale.countryCode))
        .add("lg", ReportLanguageCode(reportLanguageIndex))
        .add("ver", kClientVersion)
        .add("d", WithoutBlanks(device.machine))
        .add("f", WithoutBlanks(device.systemVersion))
        .add("udid", WithoutBlanks(macaddress_tracking()))
        .add("date_r", WithoutBlanks(installDate))
        .add("g_ver", WithoutBlanks(gameVersion))
        .add("ddate", FormatTime(host::CalendarSeconds()));
    if (resume)
        query.add("resume", "1");
    // The desktop always offers an advertising identifier, and the player has no switch that forbids tracking.
    const std::string advertisingId = host::AdvertisingIdentifier();
    if (!advertisingId.empty())
        query.add("ate", "1");
    query.add("idfa", Identifier(advertisingId)).add("idfv", Identifier(host::VendorIdentifier()));
    // The shared pasteboard that would carry "fbId" does not exist on the desktop.
    return query.text().value_or(std::string());
}

void sendInfoInterface::QZXSendGameInfo(int reportLanguageIndex, const char* gameVersion, const std::string& gameCode,
                                        bool resume, int /*productId*/)
{
    const std::string service = ReportServiceAddress();
    // Leaves before anything is remembered or written, so without a service neither g_last nor the
    // install date changes.
    if (service.empty())
    {
        LogDebug("no report service is set: the launch report is not sent");
        return;
    }

    std::string code;
    {
        const std::scoped_lock lock(g_lastMutex);
        // A code needs at least three characters: "ABC" is stored, while "AB" leaves the earlier
        // code in place. If none was accepted before, the report goes out with an empty code.
        if (gameCode.size() > 2)
            g_last.gameCode = gameCode;
        else
            LogInfo("ERROR: to few characters in gamecode\n");
        // Stored even when the code was refused, because RecordFailure picks its marker from this
        // flag.
        g_last.resume = resume;
        code = g_last.gameCode;
    }

    const std::string installPath = DocumentPath(kInstallDateFile);
    std::string installDate = ReadText(installPath).value_or(std::string());
    // An empty file counts as a missing one. When the write fails, this report still carries the
    // new date and the next one tries to write again.
    if (installDate.empty())
    {
        installDate = FormatTime(host::CalendarSeconds());
        if (!WriteTextAtomically(installPath, installDate))
            LogInfo("%s: cannot write the install date", installPath.c_str());
    }

    const std::string query =
        BuildQuery(reportLanguageIndex, gameVersion ? gameVersion : "", code, resume, installDate);
    const auto* bytes = reinterpret_cast<const uint8_t*>(query.data());
    // An empty query is not encrypted, so a failed build, cipher or encoding all end in the same
    // early return.
    const auto encrypted = query.empty() ? std::nullopt : EncryptAES_TRACKING(AdLink::LinkKey(), {bytes, query.size()});
    const auto encoded = encrypted ? encodeBase64WithData_TRACKING(*encrypted) : std::nullopt;
    if (!encoded)
    {
        LogInfo("the launch report cannot be encrypted; it is not sent");
        return;
    }
    std::string link = service + kReportPath;
    // Replaces the two characters of "%@" with the encoded query; kReportPath contains them, so
    // the search finds a match.
    link.replace(link.find("%@"), 2, *encoded);
    {
        const std::scoped_lock lock(g_lastMutex);
        g_last.link = link;
    }
    LogDebug("linkToSend=%s\n", link.c_str());

    // The captured reference keeps the instance alive until the run loop gets to it, even if the
    // caller drops its own.
    host::RunLoop::Main().Post([self = shared_from_this()] { self->sendInfo(); });
}

// Reads the link and the failed stamps when it runs, not when it was queued. It then starts the
// load, the timer and the reachability check, any of which may end the report.
void sendInfoInterface::sendInfo()
{
    // An instance posts once: m_self marks a report under way and m_ended a finished one.
    if (m_self || m_ended)
        return;
    // This self-reference keeps the report alive without an outside owner until EndReport releases
    // it.
    m_self = shared_from_this();

    _siRequest = {};
    _siRequest.url = TakeLast().link;
    _siRequest.method = "POST";
    _siRequest.body = "&data=" + ReadText(DocumentPath(kFailedReportsFile)).value_or(std::string());

    // The view and timer callbacks hold weak references, so a late event after the report is gone
    // does nothing and does not prolong its life.
    const std::weak_ptr<sendInfoInterface> weak = weak_from_this();
    host::WebViewEvents events;
    events.loadFinished = [weak] {
        if (const auto self = weak.lock())
            self->webViewDidFinishLoad();
    };
    events.loadFailed = [weak](const host::WebLoadError& error) {
        if (const auto self = weak.lock())
            self->webViewDidFailWithError(error);
    };
    _siWebView = host::CreateWebView(std::move(events));
    _siWebView->SetFrame(kHiddenFrame);
    _siWebView->Load(_siRequest);

    _siTimer = host::RunLoop::Main().AddTimer(kReportTimeoutSeconds, host::RunLoop::Repeat::Once, [weak] {
        if (const auto self = weak.lock())
        {
            // The one-shot timer has fired, so its id is cleared first and EndReport does not
            // cancel it again.
            self->_siTimer = 0;
            self->faildToSend();
        }
    });

    // The check runs on its own thread, so the run loop does not wait for it; the captured
    // reference keeps the instance valid meanwhile.
    std::thread([self = shared_from_this()] { self->checkReachability(); }).detach();
}

void sendInfoInterface::checkReachability()
{
    // A reachable network settles nothing: the page load or the timer still decides the outcome.
    if (host::GetReachability() != host::Reachability::NotReachable)
        return;
    // Whether the report is still pending is decided on the run loop's thread, which alone ends reports.
    host::RunLoop::Main().Post([self = shared_from_this()] {
        if (!self->m_ended)
            self->faildToSend();
    });
}

void sendInfoInterface::faildToSend()
{
    if (m_ended)
        return;
    LogDebug("connectionDidFinishLoading...");
    EndReport(false);
}

void sendInfoInterface::webViewDidFailWithError(const host::WebLoadError& error)
{
    if (m_ended)
        return;
    LogDebug("the launch report failed: %s", error.description.c_str());
    EndReport(false);
}

void sendInfoInterface::webViewDidFinishLoad()
{
    if (m_ended)
        return;
    LogDebug("connectionDidFinishLoading...");
    EndReport(true);
}

// Appends one stamp of 20 characters for a launch or 21 for a resume, or creates the file with it.
// The size is tested before adding: with launch stamps only, 249 make 4980 and admit one more, and
// at 5000 the file stops growing.
void sendInfoInterface::RecordFailure()
{
    const std::string path = DocumentPath(kFailedReportsFile);
    const std::string stamp = FormatTime(host::CalendarSeconds()) + (TakeLast().resume ? kResumeMarker : kLaunchMarker);
    if (const std::optional<std::string> stamps = ReadText(path))
    {
        if (stamps->size() > kMaxFailedStamps)
            return;
        LogDebug("adding dateS...");
        std::ofstream out(path, std::ios::binary | std::ios::app);
        if (!(out << stamp))
            LogInfo("%s: cannot add the failed report", path.c_str());
        return;
    }
    LogDebug("creating dateS...");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!(out << stamp))
        LogInfo("%s: cannot keep the failed report", path.c_str());
}

// The single exit for each outcome. It settles the failure file first, then releases the timer,
// the view, the request and finally the self-reference.
void sendInfoInterface::EndReport(bool delivered)
{
    // Set before the view is stopped, so an event raised by the stop finds the report ended and
    // returns.
    m_ended = true;
    if (delivered)
    {
        const std::string path = DocumentPath(kFailedReportsFile);
        std::error_code error;
        // Opening with trunc empties the file. The existence test keeps a delivery from creating
        // one where no failure was recorded.
        if (std::filesystem::exists(path, error) && !std::ofstream(path, std::ios::binary | std::ios::trunc))
            LogInfo("%s: cannot empty the failed reports", path.c_str());
    }
    else
        RecordFailure();

    if (_siTimer != 0)
    {
        host::RunLoop::Main().CancelTimer(_siTimer);
        _siTimer = 0;
    }
    if (_siWebView)
        _siWebView->Stop();
    // The view is closed in the next turn, outside the engine's event that may be telling this end.
    host::RunLoop::Main().Post([view = std::shared_ptr<host::WebView>(std::move(_siWebView))] {});
    _siRequest = {};
    // Moving the reference into a local breaks the self-ownership, yet the object cannot be
    // destroyed before this function returns.
    const std::shared_ptr<sendInfoInterface> keep = std::move(m_self);
}
