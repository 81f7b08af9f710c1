#include "cvwebtools/UrlEncoding.h"

#include "Hex.h"

#include <charconv>
#include <iterator>
#include <optional>

namespace cvwebtools
{
namespace
{

constexpr size_t kEscapeLength = 3;

std::optional<char> ReadEscape(std::string_view text)
{
    if (text.size() < kEscapeLength || text.front() != '%')
        return std::nullopt;
    uint8_t byte = 0;
    const char* end = text.data() + kEscapeLength;
    if (std::from_chars(text.data() + 1, end, byte, 16).ptr != end)
        return std::nullopt;
    return static_cast<char>(byte);
}

}  // namespace

bool UrlEncode(std::string_view text, std::string& out)
{
    for (const char c : text)
    {
        if (kUnreservedCharacters.find(c) != std::string_view::npos)
        {
            out += c;
            continue;
        }
        out += '%';
        WriteHexByte(static_cast<uint8_t>(c), std::back_inserter(out));
    }
    return true;
}

bool UrlDecode(std::string_view text, std::string& out)
{
    while (!text.empty())
    {
        const std::optional<char> escaped = ReadEscape(text);
        out += escaped.value_or(text.front());
        text.remove_prefix(escaped ? kEscapeLength : 1);
    }
    return true;
}

}  // namespace cvwebtools
