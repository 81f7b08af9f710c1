#pragma once

#include "Online/Ads/Platform/AdHttp.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Sends the player to a store page through the maker's redirect service: builds a link that describes the source
/// and target game, the language, the country and the device, asks the service for the final address, and opens that
/// outside the game. The service's address is the ad server's (`AdDeployment::adServer`); without one nothing opens.
class rateGameInterface
{
public:
    /// Placeholders "FROMGAME", "TOGAME" (the game code again), "VERSION", "LANG", "COUNTRY", "DEVICE", "FIRMWARE",
    /// "UDIDPHONE", "D_IDFA", "D_IDFV", in that order; the prefix followed by the plain query, or the query alone
    /// without a prefix.
    static std::string CreateLink(const std::optional<std::string>& prefix, const std::string& queryTemplate,
                                  int32_t languageIndex, const std::string& gameCode, const std::string& version);
    /// The same with a target game and "CATEGORY" after "VERSION"; with a prefix, the query is encrypted and takes the
    /// prefix's one "%@". Empty when the query cannot be encrypted.
    static std::string CreateLink(const std::optional<std::string>& prefix, const std::string& queryTemplate,
                                  int32_t languageIndex, const std::string& sourceCode, const std::string& targetCode,
                                  const std::string& version, const std::string& category);
    /// DES-ECB with PKCS#7 padding under the key text's first 8 bytes; nothing when the cipher fails.
    static std::optional<std::vector<uint8_t>> EncryptAES(const std::string& key, std::span<const uint8_t> data);
    /// Standard Base64; nothing for empty data.
    static std::optional<std::string> encodeBase64WithData(std::span<const uint8_t> data);
    /// "XX:XX:XX:XX:XX:XX", upper-case.
    static std::string macaddressTwitter();
    /// MD5 of that text, in lower-case hexadecimal.
    static std::string macaddressTwitterMD5();
    /// "ID", "EN", "FR", "DE", "SP", "IT", "JP", "BR", "CN", "KO", "RU", "TR", "AR" by the game's language index 0-12;
    /// "EN" outside.
    static std::string_view LanguageCode(int32_t languageIndex);

    static rateGameInterface& shared();

    /// Asks the redirect service for the link and opens the address that it answers; ignored while one is asked.
    /// When the request cannot start, an alert with the title and the cancel button says so.
    void ExecuteLink(const std::string& link, const std::string& cancelText, const std::string& titleText);
    /// Opens the link itself, outside the game.
    void ExecuteLinkSimple(const std::string& link);
    bool isReceiving() const { return bReceiving; }

private:
    rateGameInterface() = default;

    bool bReceiving = false;
};
