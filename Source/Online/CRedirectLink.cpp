#include "Online/CRedirectLink.h"

#include "App/Text/TextUtils.h"
#include "Online/GameIdentification.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/UrlResponse.h"
#include "host/Device.h"

#include <cstdlib>

namespace
{

constexpr const char* kFacebookTemplate =
    "from=SOURCEGAMECODE&op=OPERATOR&pp=1&ctg=FBOOK&game=DESTINATIONGAMECODE&ver=GAMEVERSION&lg=LANGCODE"
    "&country=COUNTRYOFDEVICE&d=DEVICETYPE&f=FIRMWARE&udid=PHONEMACADDRESS&idfa=PHONEIDFA&idfv=PHONEIDFV";

/// Every occurrence, by plain text; what a replacement puts in is not looked at again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

CRedirectLink::~CRedirectLink()
{
    m_request.Release();
    m_connection.Release();
}

void CRedirectLink::initFacebookLink()
{
    // The device's identifiers go to this host, so only over HTTPS, and only to one that is configured.
    const char* host = std::getenv("SPEEDHALL_REDIRECT_HOST");
    m_baseUrl = host && *host ? "https://" + std::string(host) + "/redir/" : std::string();
    m_query = kFacebookTemplate;
    m_active = true;
}

void CRedirectLink::setLink(const std::string& url, const std::string& query)
{
    m_baseUrl = url.starts_with("https://") ? url : std::string();
    m_query = query;
}

void CRedirectLink::fillTemplate()
{
    if (m_query.find("SOURCEGAMECODE") == std::string::npos)
        return;
    const host::DeviceInfo& device = host::Device();
    const std::string mac = host::MacAddress();
    const std::string values[][2] = {
        {"SOURCEGAMECODE", GetProductCode()},
        {"OPERATOR", "IPHO"},
        {"DESTINATIONGAMECODE", GetProductCode()},
        {"GAMEVERSION", GetGameVersion()},
        {"LANGCODE", GetLanguageCode(static_cast<int32_t>(GetCurrentProfile().GetLanguage()))},
        {"COUNTRYOFDEVICE", device.carrierName.empty() ? "XX" : device.locale.countryCode},
        {"DEVICETYPE", device.machine},
        {"FIRMWARE", device.systemVersion},
        {"PHONEMACADDRESS", mac.empty() ? "00:00:00:00:00:00" : mac},
        {"PHONEIDFA", host::AdvertisingIdentifier()},
        {"PHONEIDFV", host::VendorIdentifier()},
    };
    for (const auto& [placeholder, value] : values)
        ReplaceAll(m_query, placeholder, value);
}

void CRedirectLink::send()
{
    m_sending = true;
    fillTemplate();
    if (m_baseUrl.empty())
        return;  // no address: the hit stays unsent, as one whose reply never comes
    if (!m_webTools.IsInitialized())
        m_webTools.Initialize(cvwebtools::CvWebTools::CreationSettings());
    m_connection = m_webTools.CreateUrlConnection();
    m_request = m_webTools.CreateUrlRequest();
    m_request.SetUrl(m_baseUrl, 0);
    m_request.SetData(m_query);
    m_request.SetMethod(cvwebtools::UrlRequest::Get);
    m_connection.StartRequest(m_request);
}

void CRedirectLink::update()
{
    if (!m_active || !m_sending || !m_connection.IsValid() || m_connection.IsRunning())
        return;
    onReply(m_connection.GetUrlResponse());
    m_sending = false;
}

void CRedirectLink::onReply(cvwebtools::UrlResponse response)
{
    (void)response.GetResponseCode();
    // The response holds the connection: it goes first, so that the web tools end with nothing left to wait for.
    response = cvwebtools::UrlResponse();
    m_request.Release();
    m_connection.Release();
    // The web tools stay up for the next request: ending them joins their threads, which the game thread must
    // not wait for. They end with their owner.
}
