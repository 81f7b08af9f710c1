/*
 * Builds store links from templates by replacing placeholders with escaped game and device values,
 * then opens them directly or through a redirect request. CreateLink has no side effects beyond
 * logging; its longer form also encrypts the query when a prefix is given. ExecuteLink works on
 * the shared instance, whose bReceiving flag lets one request run at a time. The reply's body is
 * taken as the address to open.
 */
#include "Platform/RateGameInterface.h"

#include "App/Core/Log.h"
#include "Online/Ads/AdLinkQuery.h"
#include "Online/Ads/Platform/AdWebPage.h"
#include "cvwebtools/UrlEncoding.h"
#include "host/Alerts.h"
#include "host/Device.h"

#include <array>

namespace
{

constexpr int kLinkTimeoutSeconds = 13;

// Replaces each occurrence, resuming the search behind the inserted value. With "FR" for "LANG",
// "lg=LANG&x" becomes "lg=FR&x" and the search goes on at 3 + 2 = 5. Skipping the value keeps the
// loop finite even when the value contains the placeholder.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value)
{
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

/// Link values are escaped where they go in, so that no value adds keys or becomes a later placeholder.
std::string Escaped(const std::string& value)
{
    // A value that cannot be encoded becomes empty text, so its placeholder disappears and the
    // rest of the link is still built.
    std::string out;
    if (!cvwebtools::UrlEncode(value, out))
        return {};
    return out;
}

// An absent identifier is replaced by a fixed one, so the link's key never goes out without a
// value.
std::string Identifier(const std::string& value)
{
    return value.empty() ? std::string(AdLink::kZeroUuid) : value;
}

// Fills the placeholders that both CreateLink forms share; each form fills its own game and
// version placeholders first. The language code goes in unescaped because it comes from a fixed
// table of letter pairs.
std::string FillDevice(std::string query, int32_t languageIndex)
{
    const host::DeviceInfo& device = host::Device();
    LogDebug("device sent - %s ;", device.machine.c_str());
    LogDebug("fw sent - %s ;", device.systemVersion.c_str());
    const std::string mac = rateGameInterface::macaddressTwitter();
    LogDebug("udiphone sent- %s ;", mac.c_str());
    ReplaceAll(query, "LANG", std::string(rateGameInterface::LanguageCode(languageIndex)));
    ReplaceAll(query, "COUNTRY", Escaped(device.locale.countryCode));
    ReplaceAll(query, "DEVICE", Escaped(device.machine));
    ReplaceAll(query, "FIRMWARE", Escaped(device.systemVersion));
    ReplaceAll(query, "UDIDPHONE", Escaped(mac));
    ReplaceAll(query, "D_IDFA", Escaped(Identifier(host::AdvertisingIdentifier())));
    ReplaceAll(query, "D_IDFV", Escaped(Identifier(host::VendorIdentifier())));
    return query;
}

}  // namespace

// The order differs from sendInfoInterface::ReportLanguageCode, so an index for one must not be
// passed to the other: 3 is "DE" here and "IT" there. Here -1 and 13 both give "EN", the entry at
// 1 and not the first one.
std::string_view rateGameInterface::LanguageCode(int32_t languageIndex)
{
    static constexpr std::array<std::string_view, 13> kCodes = {"ID", "EN", "FR", "DE", "SP", "IT", "JP",
                                                                "BR", "CN", "KO", "RU", "TR", "AR"};
    return languageIndex >= 0 && languageIndex < static_cast<int32_t>(kCodes.size()) ? kCodes[languageIndex]
                                                                                     : kCodes[1];
}

std::string rateGameInterface::CreateLink(const std::optional<std::string>& prefix, const std::string& queryTemplate,
                                          int32_t languageIndex, const std::string& gameCode,
                                          const std::string& version)
{
    std::string query = queryTemplate;
    ReplaceAll(query, "FROMGAME", Escaped(gameCode));
    ReplaceAll(query, "TOGAME", Escaped(gameCode));
    ReplaceAll(query, "VERSION", Escaped(version));
    query = FillDevice(std::move(query), languageIndex);
    // The prefix is joined without a separator, so it must already end where the query may begin.
    return prefix ? *prefix + query : query;
}

std::string rateGameInterface::CreateLink(const std::optional<std::string>& prefix, const std::string& queryTemplate,
                                          int32_t languageIndex, const std::string& sourceCode,
                                          const std::string& targetCode, const std::string& version,
                                          const std::string& category)
{
    std::string query = queryTemplate;
    ReplaceAll(query, "FROMGAME", Escaped(sourceCode));
    ReplaceAll(query, "TOGAME", Escaped(targetCode));
    ReplaceAll(query, "VERSION", Escaped(version));
    ReplaceAll(query, "CATEGORY", Escaped(category));
    query = FillDevice(std::move(query), languageIndex);
    // Without a prefix the caller gets the readable query; encryption applies only when there is a
    // link to put it in.
    if (!prefix)
        return query;
    const auto* bytes = reinterpret_cast<const uint8_t*>(query.data());
    const auto encrypted = EncryptAES(AdLink::LinkKey(), {bytes, query.size()});
    const auto encoded = encrypted ? encodeBase64WithData(*encrypted) : std::nullopt;
    // A failed cipher or encoding gives an empty link. ExecuteLink finds no web scheme in it and
    // shows its alert.
    if (!encoded)
        return {};
    std::string link = *prefix;
    ReplaceAll(link, "%@", *encoded);
    return link;
}

std::optional<std::vector<uint8_t>> rateGameInterface::EncryptAES(const std::string& key, std::span<const uint8_t> data)
{
    return AdLink::Encrypt(key, data);
}

std::optional<std::string> rateGameInterface::encodeBase64WithData(std::span<const uint8_t> data)
{
    if (data.empty())
        return std::nullopt;
    return AdLink::Encode(data);
}

std::string rateGameInterface::macaddressTwitter()
{
    return host::MacAddress();
}

std::string rateGameInterface::macaddressTwitterMD5()
{
    return AdLink::Md5Hex(macaddressTwitter());
}

// The one instance lives until the process exits, so the reply callback in ExecuteLink may capture
// `this`.
rateGameInterface& rateGameInterface::shared()
{
    static rateGameInterface instance;
    return instance;
}

void rateGameInterface::ExecuteLink(const std::string& link, const std::string& cancelText,
                                    const std::string& titleText)
{
    if (bReceiving)
        return;
    LogInfo("Link to be sent - %s ;", link.c_str());
    // The scheme test comes first, so any other link never reaches the HTTP layer and counts as
    // not started. A result of 0 from the request means the same.
    const bool started =
        (link.starts_with("https://") || link.starts_with("http://")) &&
        AdHttp::Shared().get({link, {}, kLinkTimeoutSeconds}, [this, link](const AdHttpReply& reply) {
            // Cleared before the outcome is examined, so a failed connection also lets the next
            // link through.
            bReceiving = false;
            if (!reply.arrived)
            {
                LogInfo("Connection failed! Error - %s %s", reply.error.c_str(), link.c_str());
                return;
            }
            LogInfo("Succeeded! Received %d bytes of data", static_cast<int>(reply.body.size()));
            // The service answers with the final address; it is outside input, so only a web address opens.
            std::string address = reply.body;
            // Trailing line ends and spaces would become part of the address; a body ending in
            // "\r\n" loses both characters.
            while (!address.empty() && (address.back() == '\n' || address.back() == '\r' || address.back() == ' '))
                address.pop_back();
            AdPages::OpenOutside(address);
        }) != 0;
    // A request that cannot start leaves links free again, so that the player may try once more.
    if (!started)
    {
        LogInfo("Error occured");
        host::ShowAlert({titleText, "", {cancelText}, nullptr});
        return;
    }
    // Set only for a request that has started, because its reply is what clears the flag.
    bReceiving = true;
}

// Sends no request and leaves bReceiving alone, so it works while a redirect is pending.
void rateGameInterface::ExecuteLinkSimple(const std::string& link)
{
    LogInfo("Link to be sent - %s ;", link.c_str());
    AdPages::OpenOutside(link);
}
