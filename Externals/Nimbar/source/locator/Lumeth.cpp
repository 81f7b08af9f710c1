#include "nimbar/locator/Lumeth.h"

#include "nimbar/core/Nimbar.h"
#include "nimbar/core/OpCodes.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ServiceRequest.h"
#include "nimbar/core/Settings.h"
#include "nimbar/core/ThreadManager.h"

#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"

#include "host/Log.h"

#include <cstring>
#include <ctime>

namespace nimbar
{

namespace
{

struct LocateCode
{
    const char* name;
    int32_t opCode;
};

constexpr LocateCode kLocateCodes[] = {
    {"auth", kOpLocateAuth},
    {"storage", kOpLocateStorage},
    {"message", kOpLocateMessage},
    {"feeds", kOpLocateFeeds},
    {"leaderboard", kOpLocateLeaderboard},
    {"social", kOpLocateSocial},
    {"asset", kOpLocateAsset},
    {"matchmaker", kOpLocateLobby},
    {"lobby", kOpLocateLobby},
    {"lottery", kOpLocateLottery},
    {"voice", kOpLocateVoice},
    {"config", kOpLocateConfig},
    {"alert", kOpLocateAlert},
    {"schedule", kOpLocateSchedule},
};

constexpr const char* kLocatorName = "lumeth";
constexpr const char* kLocatePath = "/locate";
constexpr const char* kSecureScheme = "https://";
constexpr const char* kStatusUnavailable = "Info Unavailable";

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// Reads exactly `digits` decimal digits at `position`.
bool ReadNumber(const std::string& text, size_t& position, size_t digits, int& out)
{
    if (position + digits > text.size())
        return false;
    out = 0;
    for (size_t index = 0; index < digits; ++index)
    {
        const char c = text[position + index];
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    position += digits;
    return true;
}

bool Expect(const std::string& text, size_t& position, char c)
{
    if (position >= text.size() || text[position] != c)
        return false;
    ++position;
    return true;
}

}  // namespace

Lumeth::Lumeth(const std::string& clientId)
    : BaseServiceManager(clientId, GetMaxConnections(kSlotLocator)),
      m_bootstrapAuthority(GetServerSettings().Authority())
{
}

Lumeth::~Lumeth() = default;

std::string Lumeth::BootstrapUrl() const
{
    std::string url = "http://" + m_bootstrapAuthority + "/config/";
    cvwebtools::UrlEncode(GetClientId(), url);
    return url;
}

int32_t Lumeth::GetServiceUrl(const std::string& name, std::string& url, const NimbarRequest* request)
{
    return Locate(name, std::string(), url, request);
}

int32_t Lumeth::GetServiceUrlForCredential(int32_t credentialType, const std::string& name, std::string& url,
                                           const NimbarRequest* request)
{
    if (name.empty())
        return result::kEmptyServiceName;
    std::string credential;
    if (Nimbar::GetInstance()->GetCredentialDetails(credentialType, 2, credential) != 0)
    {
        // Only a locate request carries the credential; a name that the configuration answers needs none.
        std::lock_guard lock(m_dateLock);
        if (!cvwebtools::json::Member(m_configuration, name).isString())
            return result::kNotLocated;
    }
    std::string query;
    AppendEncoded(query, "&client_id=", GetClientId());
    AppendEncoded(query, "&credential=", credential);
    return Locate(name, query, url, request);
}

int32_t Lumeth::Locate(const std::string& name, const std::string& query, std::string& url,
                       const NimbarRequest* request)
{
    if (name.empty())
        return result::kEmptyServiceName;
    {
        std::lock_guard lock(m_dateLock);
        const Json::Value& named = cvwebtools::json::Member(m_configuration, name);
        if (named.isString())
        {
            const std::string address = named.asString();
            if (!IsSecureLocatedAddress(address))
            {
                host::LogFormat(host::LogLevel::Warning, "nimbar",
                                "the configuration names \"%s\" at an address that is not HTTPS", name.c_str());
                return result::kNotLocated;
            }
            url = address;
            return 0;
        }
    }

    const bool isLocator = name == kLocatorName;
    const std::string locatorUrl = GetServiceUrl();
    if (!isLocator && locatorUrl.empty())
        return result::kNotLocated;

    auto* transfer = new ServiceRequest(request);
    transfer->method = HttpMethod::Get;
    if (isLocator)
    {
        transfer->url = BootstrapUrl();
        transfer->opCode = kOpLocatorConfig;
    }
    else
    {
        transfer->url = locatorUrl + kLocatePath;
        AppendEncoded(transfer->data, "service=", name);
        transfer->data += query;
        transfer->opCode = GetLocateOpCode(name);
    }
    std::string reply;
    const int32_t code = SendRequestForString(transfer, reply);
    if (code != 0)
        return code;
    if (!isLocator && !IsSecureLocatedAddress(reply))
    {
        host::LogFormat(host::LogLevel::Warning, "nimbar", "the locator names \"%s\" at an address that is not HTTPS",
                        name.c_str());
        return result::kNotLocated;
    }
    url = reply;
    return 0;
}

int32_t Lumeth::GetServerTime(int64_t& time, const NimbarRequest* request)
{
    const std::string locatorUrl = GetServiceUrl();
    if (locatorUrl.empty())
        return result::kNotLocated;
    auto* transfer = new ServiceRequest(request);
    transfer->method = HttpMethod::Get;
    transfer->url = locatorUrl + kLocatePath;
    transfer->data = "service=auth";
    transfer->opCode = kOpGetServerTime;
    const int32_t code = SendRequest(transfer);
    time = code == 0 ? ParseHttpDate(GetServerDate()) : -1;
    return code;
}

int64_t Lumeth::ParseHttpDate(const std::string& text)
{
    // "Sun, 06 Nov 1994 08:49:37 GMT": the fixed form that every server sends. The names are English whatever the
    // locale, and the time is UTC whatever the zone.
    if (text.empty())
        return -1;
    size_t position = text.find(", ");
    if (position == std::string::npos)
        return -1;
    position += 2;
    std::tm fields{};
    int day = 0;
    int year = 0;
    if (!ReadNumber(text, position, 2, day) || !Expect(text, position, ' '))
        return -1;
    if (position + 3 > text.size())
        return -1;
    int month = -1;
    for (int index = 0; index < 12; ++index)
    {
        if (text.compare(position, 3, kMonths[index]) == 0)
            month = index;
    }
    position += 3;
    if (month < 0 || !Expect(text, position, ' ') || !ReadNumber(text, position, 4, year) ||
        !Expect(text, position, ' ') || !ReadNumber(text, position, 2, fields.tm_hour) ||
        !Expect(text, position, ':') || !ReadNumber(text, position, 2, fields.tm_min) || !Expect(text, position, ':') ||
        !ReadNumber(text, position, 2, fields.tm_sec))
        return -1;
    if (day < 1 || day > 31 || fields.tm_hour > 23 || fields.tm_min > 59 || fields.tm_sec > 60)
        return -1;
    fields.tm_mday = day;
    fields.tm_mon = month;
    fields.tm_year = year - 1900;
    return static_cast<int64_t>(timegm(&fields));
}

int32_t Lumeth::GetLocateOpCode(const std::string& name)
{
    for (const LocateCode& code : kLocateCodes)
    {
        if (name == code.name)
            return code.opCode;
    }
    return 0;
}

std::string Lumeth::GetStatusInfo()
{
    std::lock_guard lock(m_dateLock);
    return m_statusText.empty() ? kStatusUnavailable : m_statusText;
}

Json::Value Lumeth::GetConfiguration()
{
    std::lock_guard lock(m_dateLock);
    return m_configuration;
}

void Lumeth::SetServerDate(const std::string& date)
{
    std::lock_guard lock(m_dateLock);
    m_serverDate = date;
}

std::string Lumeth::GetServerDate()
{
    std::lock_guard lock(m_dateLock);
    return m_serverDate;
}

void Lumeth::OnResponseReceived(const char* body, ServiceRequest& request)
{
    {
        std::lock_guard requestLock(request.GetLock());
        if (request.result != 0 || request.opCode != kOpLocatorConfig || request.url != BootstrapUrl())
            return;
    }
    Json::Value document;
    if (!cvwebtools::json::Parse(body ? body : "", document) || !document.isObject())
    {
        host::LogFormat(host::LogLevel::Warning, "nimbar", "%s", "the bootstrap configuration is not a JSON object");
        return;
    }
    // Every located host is reached over HTTPS, the locator too: a plain address would let anyone on the path choose
    // where the device's credentials go.
    std::string locator = cvwebtools::json::AsString(cvwebtools::json::Member(document, kLocatorName));
    if (locator.rfind(kSecureScheme, 0) != 0)
    {
        if (!locator.empty())
            host::LogFormat(host::LogLevel::Warning, "nimbar", "%s",
                            "the bootstrap configuration names a locator that is not HTTPS");
        locator.clear();
    }
    // The background thread holds the manager's lock while it runs the reply's handler.
    m_serviceUrl = locator;
    std::lock_guard lock(m_dateLock);
    m_statusText += cvwebtools::json::AsString(cvwebtools::json::Member(document, "status"));
    m_configuration = std::move(document);
}

}  // namespace nimbar
