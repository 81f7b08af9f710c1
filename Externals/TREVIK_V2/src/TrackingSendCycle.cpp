#include "trevik/DebugLogConfig.h"
#include "trevik/ErrorEventManager.h"
#include "trevik/PlatformBridge.h"
#include "trevik/TrackingConnection.h"
#include "trevik/TrackingEvent.h"
#include "trevik/TrackingManager.h"
#include "trevik/TrackingPackage.h"
#include "trevik/TrevikEventWrapper.h"
#include "trevik/TrevikWriter.h"

#include <host/Clock.h>
#include <json/writer.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace trevik
{
namespace
{

constexpr int32_t kRestMs = 300000;          ///< between unsuccessful or finished attempts
constexpr int32_t kClientStartingMs = 5000;  ///< while the online client has not started
constexpr int32_t kAnswerPendingMs = 1000;   ///< while the first connectivity answer is on its way
constexpr int32_t kLocatingMs = 1000;        ///< while the service's URL or the server time is on its way
constexpr uint32_t kMaxLocatingAttempts = 120;
constexpr int32_t kFirstBackoffMs = 5000;  ///< after the first failed upload; doubles up to kRestMs
constexpr int64_t kMaxFrameStepMs = 10000;
constexpr int64_t kStalledFrameStepMs = 50;
constexpr uint32_t kMaxQueryAttempts = 2;
constexpr int32_t kReplyOk = 200;

constexpr int kLogQuery = 3;
constexpr int kLogPackage = 2;
constexpr int kLogReply = 4;
constexpr int kLogFailure = 6;
constexpr int kLogCycle = 12;
constexpr int kLogPositions = 13;

/// The leading decimal of a reply; nothing when the body does not start with one.
std::optional<int32_t> ReplyCode(const std::string& body)
{
    const char* start = body.c_str();
    while (*start == ' ' || *start == '\t')
        ++start;
    if (!(*start >= '0' && *start <= '9') && !((*start == '-' || *start == '+') && start[1] >= '0' && start[1] <= '9'))
        return std::nullopt;
    errno = 0;
    const long code = std::strtol(start, nullptr, 10);
    if (errno != 0 || code < INT32_MIN || code > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(code);
}

/// Reads "<offset>" or "<offset> | <time>" of a stored package id, each at its own width. Text after the id, other
/// than blanks and line ends, marks the reply damaged: a number cut there is no position to go back to.
struct LastSent
{
    int fields = 0;  ///< 0, 1 (offset) or 2 (offset and time)
    uint32_t offset = 0;
    int32_t time = 0;
    bool damaged = false;
};

bool EndsHere(const char* p)
{
    while (*p == ' ' || *p == '\r' || *p == '\n')
        ++p;
    return *p == '\0';
}

LastSent ScanLastSent(const std::string& text)
{
    LastSent result;
    const char* p = text.c_str();
    while (*p == ' ')
        ++p;
    if (*p < '0' || *p > '9')
    {
        result.damaged = !EndsHere(p);
        return result;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long offset = std::strtoull(p, &end, 10);
    if (errno != 0 || offset > UINT32_MAX)
    {
        result.damaged = true;
        return result;
    }
    result.offset = static_cast<uint32_t>(offset);
    result.fields = 1;
    p = end;
    while (*p == ' ')
        ++p;
    if (*p != '|')
    {
        result.damaged = !EndsHere(p);
        return result;
    }
    ++p;
    while (*p == ' ')
        ++p;
    errno = 0;
    const long long time = std::strtoll(p, &end, 10);
    if (end == p || errno != 0 || time < INT32_MIN || time > INT32_MAX || !EndsHere(end))
    {
        result.damaged = true;
        return result;
    }
    result.time = static_cast<int32_t>(time);
    result.fields = 2;
    return result;
}

}  // namespace

void TrackingManager::SetServices(OnlineServices* services)
{
    std::lock_guard hold(m_managerMutex);
    m_connectivity.reset();  // a check under way asked the old client
    m_services = services;
    if (services)
        m_connectivity = std::make_unique<ConnectivityCheck>([services] { return services->IsReachable(); });
}

void TrackingManager::SetTransport(std::unique_ptr<HttpTransport> transport)
{
    std::lock_guard hold(m_managerMutex);
    m_transport = std::move(transport);
    m_connection.reset();
    m_trackingHost.clear();
}

void TrackingManager::SetIdentifiers(const std::string& udid, const std::string& idfv, const std::string& mac)
{
    std::lock_guard hold(m_managerMutex);
    m_udid = udid;
    m_idfv = idfv;
    m_mac = mac;
}

void TrackingManager::SetIdentifierConsent(bool allowed)
{
    std::lock_guard hold(m_managerMutex);
    m_identifierConsent = allowed;
}

std::string TrackingManager::AnonymousId() const
{
    return m_services ? m_services->GetAnonymousId() : std::string();
}

void TrackingManager::GetServerInfo()
{
    if (!m_services)
        return;
    const std::string url = m_services->GetServiceUrl("ets");
    if (url.empty())
        return;
    if (!m_connection)
        m_connection =
            std::make_unique<TrackingConnection>(m_transport ? std::move(m_transport) : MakeWebToolsTransport());
    if (!m_connection->Setup(url, &TrackingManager::ReplyThunk, this))
        return;
    Log(kLogCycle, "[TM]Connected to: %.128s", url.c_str());
    // Events carry the server's time, so nothing is sent before it is known.
    if (RefreshServerTime())
        m_trackingHost = url;
}

bool TrackingManager::CheckConnectivity()
{
    bool fresh = false;
    const bool connected = m_connectivity && m_connectivity->StartAndGetConnectivity(&fresh);
    if (!fresh && !connected)
    {
        m_internalTimer = kAnswerPendingMs;
        return false;
    }
    if (!connected)
    {
        if (!m_offline)
            Log(kLogCycle, "[TM]TREVIK is OFFLINE.");
        m_offline = true;
        return false;
    }
    if (m_offline)
        Log(kLogCycle, "[TM]TREVIK is ONLINE.");
    m_offline = false;
    if (m_trackingHost.empty())
        GetServerInfo();
    return !m_trackingHost.empty() && !m_sendingOff;
}

int64_t TrackingManager::Update()
{
    std::lock_guard hold(m_managerMutex);
    if (m_debugLog)
        m_debugLog->Pump();
    const int64_t dt = UpdateUpTime();
    m_time.gameTimeMs += (dt >= 1 && dt <= kMaxFrameStepMs) ? dt : kStalledFrameStepMs;
    if (m_services)
        m_services->FollowTraceSources();
    if (!m_initialized)
        return dt;
    if (m_connection)
        m_connection->Pump();

    switch (m_sendState)
    {
    case kIdle: StepIdle(dt); break;
    case kFilling: StepFilling(); break;
    case kQueryDue:
        m_sendState = RequestLastSentPackageId() ? kQueryRunning : kIdle;
        if (m_sendState == kIdle)
            m_internalTimer = kRestMs;
        break;
    case kQueryRunning:
    case kPackageRunning: m_connection->Poll(); break;
    case kPackageDue: StepPackageDue(); break;
    }
    return dt;
}

bool TrackingManager::OpenPackage()
{
    m_package = std::make_unique<TrackingPackage>(m_xjw, Udid(), Idfv(), Mac(), AnonymousId(), kProtocolVersion, ct);
    m_errorsInPackage = 0;
    return m_package != nullptr;
}

void TrackingManager::StepIdle(int64_t dt)
{
    m_internalTimer -= static_cast<int32_t>(std::min<int64_t>(dt, INT32_MAX));
    if (m_internalTimer >= 0)
        return;
    Log(kLogCycle, "[TM]Update has triggerd event sending.");
    if (!CheckConnectivity())
    {
        if (m_internalTimer > 0)
            return;  // the connectivity answer is on its way
        const bool locating = m_services && m_services->IsInitialized() && m_services->IsReachable() &&
                              m_trackingHost.empty() && !m_sendingOff && m_locatingAttempts < kMaxLocatingAttempts;
        if (m_services && m_services->IsReachable() && !m_services->IsInitialized())
            m_internalTimer = kClientStartingMs;
        else if (locating)
        {
            ++m_locatingAttempts;
            m_internalTimer = kLocatingMs;
        }
        else if (m_internalTimer <= 0)
            m_internalTimer = kRestMs;
        return;
    }
    if (m_syncNeeded)
    {
        m_syncNeeded = false;
        m_sendState = kQueryDue;
        return;
    }
    RotateEventFiles();
    if (m_package)
        m_sendState = kPackageDue;
    else if (OpenPackage())
        m_sendState = kFilling;
    else
        ReportError(ErrorCode::PackageNotCreated, -1, "%s", "");
    m_internalTimer = kRestMs;
}

void TrackingManager::StepFilling()
{
    if (!m_package)
    {
        m_sendState = kIdle;
        return;
    }
    m_wrapper->m_readOffset = static_cast<int32_t>(l_Ro);
    const int32_t result = FillPackage(*m_package);
    if (result == 0 || result < 0)
        return;
    if (m_package->GetEventCount() > 0)
    {
        m_sendState = kPackageDue;
        return;
    }
    // Everything read was passed over, so it counts as sent.
    const uint32_t passedOver = static_cast<uint32_t>(std::max(m_package->GetEndOffset(), 0));
    m_package.reset();
    if (passedOver > l_So && passedOver == l_Ro)
        CommitSent();
    else if (l_Ro > l_So && fs >= 1 && static_cast<uint32_t>(fs) == l_Ro)
        CommitSent();
    m_internalTimer = kRestMs;
    m_sendState = kIdle;
}

void TrackingManager::StepPackageDue()
{
    if (m_package)
    {
        if (SendPackage())
        {
            SaveMarkers();
            m_sendState = kPackageRunning;
        }
        else
        {
            m_internalTimer = kRestMs;
            m_sendState = kIdle;
        }
        return;
    }
    if (CheckConnectivity())
    {
        RotateEventFiles();
        if (OpenPackage())
            m_sendState = kFilling;
        else
        {
            ReportError(ErrorCode::PackageNotCreated, -1, "%s", "");
            m_sendState = kIdle;
        }
    }
    else
        m_sendState = kIdle;
    m_internalTimer = kRestMs;
}

int32_t TrackingManager::FillPackage(TrackingPackage& package)
{
    if (!m_wrapper)
        return -109;
    if (!m_wrapper->m_readEnd && !m_wrapper->m_readDamaged)
    {
        TrackingEvent event;
        if (event.ReadFrom(m_gameVersion, m_readEventsFile))
        {
            if (package.AddEvent(&event))
            {
                l_Ro = static_cast<uint32_t>(m_wrapper->m_readOffset);
                return 0;
            }
            if (package.GetEventCount() > 0)
                return 2;
            // Too large for any package: passing it over lets the events behind it go.
            package.PassOver(event.GetEndOffset());
            l_Ro = static_cast<uint32_t>(m_wrapper->m_readOffset);
            const Json::Value* data = event.GetData();
            ReportError(ErrorCode::EventTooLarge, 1, "event:%.32s,size:%d",
                        data && data->isMember("type") ? JsonToText((*data)["type"]).c_str() : "?",
                        static_cast<int>(event.GetEndOffset() - event.GetStartOffSet()));
            return 0;
        }
        m_wrapper->m_readOffset = static_cast<int32_t>(l_Ro);
    }
    // Pending error events follow the read file; they leave the list only once the service has taken the package.
    if (TrackingErrorEvent* error = m_errors ? m_errors->PeekAt(m_errorsInPackage) : nullptr)
    {
        if (package.GetEventCount() == 0)
            package.PassOver(static_cast<int32_t>(l_Ro));  // the package still tells how far the read file went
        if (package.AddEvent(error))
        {
            ++m_errorsInPackage;
            return 0;
        }
        return package.GetEventCount() > 0 ? 2 : 1;
    }
    return 1;
}

int TrackingManager::RequestLastSentPackageId()
{
    if (!m_connection)
        return 0;
    // Member order as the service expects it; every text is quoted and escaped by the JSON writer.
    std::string body = "{\"xjwid\":" + std::to_string(static_cast<int32_t>(m_xjw));
    if (!Idfv().empty())
        body += ",\"idfv\":" + Json::valueToQuotedString(Idfv().c_str());
    if (!Mac().empty())
        body += ",\"mac\":" + Json::valueToQuotedString(Mac().c_str());
    body += std::string(",\"proto_ver\":") + Json::valueToQuotedString(kProtocolVersion);
    body += ",\"udid\":" + Json::valueToQuotedString(Udid().c_str()) + "}";
    const bool started = m_connection->Send(body, true);
    Log(kLogQuery, "\"Result\":%d,\"Data\":%s", started ? 1 : 0, body.c_str());
    return started ? 1 : 0;
}

int TrackingManager::SendPackage()
{
    if (!m_package)
        return 0;
    const std::string text = JsonToText(m_package->GetJson());
    const bool started = m_connection && m_connection->Send(text, false);
    Log(kLogPackage, "\"Result\":%d,\"Data\":%s", started ? 1 : 0, text.c_str());
    return started ? 1 : 0;
}

void TrackingManager::ReplyThunk(int32_t status, const std::string& body, void* manager)
{
    static_cast<TrackingManager*>(manager)->OnServiceReply(status, body);
}

void TrackingManager::OnServiceReply(int32_t status, const std::string& body)
{
    const std::optional<int32_t> code = ReplyCode(body);
    const bool success = status == 200 && code == kReplyOk;
    if (m_package)
        Log(kLogReply, "\"Result\":%d,\"Response\":%d,\"Data\":%s", success ? 1 : 0,
            body.empty() ? status : code.value_or(0), JsonToText(m_package->GetJson()).c_str());

    if (m_sendState == kPackageRunning)
        OnPackageReply(success, status, code.value_or(0), body);
    else if (m_sendState == kQueryRunning)
        OnQueryReply(success, body.empty() ? status : code.value_or(status), body);
    else
    {
        m_sendState = kIdle;
        m_package.reset();
        m_errorsInPackage = 0;
        m_syncNeeded = true;
    }
}

void TrackingManager::ForgetSentErrors()
{
    for (; m_errorsInPackage > 0; --m_errorsInPackage)
        m_errors->PopFirst();
}

void TrackingManager::CommitSent()
{
    l_So = l_Ro;
    SaveMarkers();
}

void TrackingManager::OnPackageReply(bool success, int32_t status, int32_t code, const std::string& body)
{
    if (success)
    {
        m_queryAttempts = 0;
        m_failureBackoffMs = 0;
        m_package.reset();
        ForgetSentErrors();
        CommitSent();
        m_sendState = kPackageDue;
        return;
    }
    const bool dropped = HandleSendFailure(status, code, body);
    m_package.reset();
    m_sendState = kIdle;
    if (dropped)
    {
        ForgetSentErrors();
        CommitSent();
        m_internalTimer = kRestMs;
        return;
    }
    m_errorsInPackage = 0;  // they go again with the next package
    m_failureBackoffMs = std::min(kRestMs, m_failureBackoffMs > 0 ? m_failureBackoffMs * 2 : kFirstBackoffMs);
    m_syncNeeded = true;
    m_internalTimer = -1;
    m_wrapper->SetReadDamaged(false);
    m_wrapper->SetReadEnd(false);
}

void TrackingManager::OnQueryReply(bool success, int32_t response, const std::string& body)
{
    const size_t bar = body.find('|');
    // A damaged answer goes as a failed one: the position is asked again.
    if (success && bar != std::string::npos && !ScanLastSent(body.substr(bar + 1)).damaged)
    {
        Log(kLogReply, "\"Result\":1,\"Response\":%s,\"Data\":%s", body.substr(0, bar).c_str(),
            JsonToInlineText(Json::Value(body)).c_str());
        const int32_t result = ReconcileLastSent(body.substr(bar + 1));
        // After a failed upload the next one waits its back-off, so that a failing service is not posted to
        // frame after frame.
        m_internalTimer = result == -111 ? kRestMs : (m_failureBackoffMs > 0 ? m_failureBackoffMs : -1);
        m_sendState = kIdle;
        m_queryAttempts = 0;
        return;
    }
    // A success shows what came back; a failure shows the service's code, or else the HTTP status.
    const std::string shown = !success ? std::to_string(response) : body.empty() ? "00" : body;
    Log(kLogReply, "\"Result\":%d,\"Response\":%s,\"Data\":%s", success ? 1 : 0, shown.c_str(),
        JsonToInlineText(Json::Value(body)).c_str());
    if (++m_queryAttempts > kMaxQueryAttempts)
    {
        m_queryAttempts = 0;
        m_sendState = kIdle;
        m_internalTimer = kRestMs;
        m_syncNeeded = true;
        return;
    }
    m_sendState = kQueryDue;
}

bool TrackingManager::HandleSendFailure(int32_t status, int32_t code, const std::string& body)
{
    if (IsLogEnabled())
    {
        std::string line = m_package ? "\"EventCount\":" + std::to_string(m_package->GetEventCount())
                                     : std::string("\"ID\":\"unavailable\",\"EventCount\":\"unavailable\"");
        const std::string quotedBody = JsonToInlineText(Json::Value(body));
        if (status == 200)
            line += ",\"ServerErrorCode\":" + quotedBody;
        else
        {
            if (code > 0)
                line += ",\"HTTPErrorCode\":" + quotedBody;
            line += ",\"HTTPErrorCode\":" +
                    JsonToInlineText(Json::Value(status < 1 ? std::string("Connection Lost") : std::to_string(status)));
        }
        Log(kLogFailure, "%s", line.c_str());
    }
    m_package.reset();

    auto serverError = [&] { ReportError(ErrorCode::ServiceError, 1, "ServerError(%.128s)", body.c_str()); };
    // A body without a leading number (a proxy's or portal's page) is a failed transfer, not the service's word.
    if (status != 200 || !ReplyCode(body))
        return false;
    const int32_t c = code;
    if (c < 400)
    {
        serverError();
        return true;
    }
    switch (c)
    {
    case 408:
    case 410:
    case 411:
    case 413:
    case 414:
    case 415:
    case 416:
    case 417:
        serverError();
        m_sendingOff = true;
        return false;
    case 412:
        serverError();
        m_sendingOff = true;
        m_recordingOff = true;
        return false;
    default: break;
    }
    if (c < 500)
    {
        serverError();
        return true;
    }
    if (c < 600)
        return false;
    if (c == 600)
    {
        m_sendingOff = true;
        return false;
    }
    if (body[body.find_first_not_of(' ')] == '7')
    {
        switch (c)
        {
        case 701:
            serverError();
            m_sendingOff = true;
            m_recordingOff = false;
            return false;
        case 702:
            serverError();
            m_sendingOff = true;
            m_recordingOff = false;
            ResetEventFiles();
            return true;
        case 703:
            m_sendingOff = true;
            m_recordingOff = true;
            ResetEventFiles();
            return true;
        default: break;
        }
    }
    serverError();
    return true;
}

void TrackingManager::ResetReadPosition(uint32_t offset)
{
    m_wrapper->m_readOffset = static_cast<int32_t>(offset);
    m_wrapper->m_readEnd = false;
    m_wrapper->m_readDamaged = false;
}

int32_t TrackingManager::ReconcileLastSent(const std::string& text)
{
    const LastSent last = ScanLastSent(text);
    if (last.fields == 2)
        m_serviceLastCt = std::max(m_serviceLastCt, last.time);
    if (ct == 0 && l_Ro == 0 && l_So == 0)
        return 3;
    if (last.fields == 2)
    {
        if (last.offset == l_So && l_Ro == l_So)
            return 3;
        Log(kLogPositions, "s(%u|%d),l[%u(|%d)/%u].", last.offset, last.time, l_So, ct, l_Ro);
        const uint32_t previous = l_So;
        if (last.time == ct)
            l_So = l_Ro = last.offset;
        else
        {
            if (l_So != 0)
                ReportError(ErrorCode::LastSentMismatch, 1, "s(%u|%d),l[%u(|%d)/%u].", last.offset, last.time, l_So, ct,
                            l_Ro);
            l_Ro = l_So;
        }
        SaveMarkers();
        ResetReadPosition(l_So);
        return previous == last.offset ? 3 : -110;
    }
    if (last.fields == 1)
    {
        if (l_So == l_Ro)
            return -110;
        Log(kLogPositions, "s(%u|%d),l[%u(|%d)/%u].", last.offset, 0, l_So, ct, l_Ro);
        if (last.offset == 0)
        {
            l_Ro = l_So;
            return -111;
        }
        if (last.offset == l_Ro)
            return 3;
        ReportError(ErrorCode::LastSentMismatch, 1, "s(%u|%d),l[%u(|%d)/%u].", last.offset, 0, l_So, ct, l_Ro);
        l_Ro = l_So = last.offset;
        return -110;
    }
    return -111;
}

int TrackingManager::ResetEventFiles()
{
    m_readEventsFile.clear();
    m_readEventsFile.close();
    std::error_code error;
    std::filesystem::remove(GetFilePath(kReadEventsFile), error);
    if (m_errors)
        m_errors->ClearAll();
    m_errorsInPackage = 0;
    OpenReadEventsFile();
    m_writeEventsFile.clear();
    m_writeEventsFile.close();
    std::filesystem::remove(GetFilePath(kWriteEventsFile), error);
    OpenWriteEventsFile();
    {
        std::lock_guard hold(m_batchMutex);
        m_batchedEvents.clear();
    }
    l_So = l_Ro = 0;
    SaveMarkers();
    ResetReadPosition(0);
    return 1;
}

}  // namespace trevik
