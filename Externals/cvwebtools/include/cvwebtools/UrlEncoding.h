#pragma once

#include <string>
#include <string_view>

namespace cvwebtools
{

/// The characters that a URL carries unescaped (RFC 3986).
inline constexpr std::string_view kUnreservedCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

/// Appends the text with every other byte as "%XX".
bool UrlEncode(std::string_view text, std::string& out);

/// Appends the text with every "%XX" as its byte. '+', and a '%' without two hexadecimal digits, stay as they are.
bool UrlDecode(std::string_view text, std::string& out);

}  // namespace cvwebtools
