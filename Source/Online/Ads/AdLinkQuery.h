#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The one way in which the ad layer carries its parameters to the maker's servers: the plain query is encrypted with
/// DES (ECB, PKCS#7 padding) under the link key, encoded in Base64 and sent as "data=<text>&enc=2".
namespace AdLink
{

/// `$SPEEDHALL_AD_LINK_KEY`, or the default shared with the reference service: 8 ASCII characters, taken as they are.
std::string LinkKey();

/// DES-ECB with PKCS#7 padding: one to eight padding bytes, so the result is a whole number of 8-byte blocks and never
/// empty. The key text's first 8 bytes are the key (a shorter one is padded with zeros). Nothing when the cipher
/// is not available or reports an error.
std::optional<std::vector<uint8_t>> Encrypt(std::string_view key, std::span<const uint8_t> plain);

/// Standard Base64 with "=" padding and no line breaks; empty for empty input.
std::string Encode(std::span<const uint8_t> bytes);

/// A query built from key-value pairs in order: "k=v&k=v", each key and value percent-encoded (every byte but ASCII
/// letters, digits and "-._~" as "%XX"). A value that is not valid UTF-8 cannot be encoded and fails the whole query.
class Query
{
public:
    Query& add(std::string_view key, std::string_view value);
    /// Nothing when a value could not be encoded.
    std::optional<std::string> text() const;
    /// "data=<Base64 of the encrypted text>&enc=2"; nothing when the text or the cipher fails.
    std::optional<std::string> carriage(std::string_view key) const;

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

/// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

/// The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

/// By service language index 0-11: "EN", "FR", "DE", "IT", "SP", "JP", "KR", "CN", "BR", "RU", "TR", "AR"; "EN" for
/// any other index.
std::string_view LanguageCode(int languageIndex);

/// "00000000-0000-0000-0000-000000000000": the identifier sent when the device offers none.
inline constexpr std::string_view kZeroUuid = "00000000-0000-0000-0000-000000000000";

}  // namespace AdLink
