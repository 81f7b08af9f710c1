/*
 * Converts numbers and characters to text, compares text without regard to case, and matches
 * wildcard patterns. Both comparisons and makeLower fold case through one toLower, which changes
 * only A to Z, so accented letters must be identical to count as equal. matchesPattern is
 * case-sensitive and works in one loop, without recursion.
 */
#include "ombrel/core/Text.h"

#include "ombrel/Log.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace ombrel::core
{
namespace
{

template <class Char>
Char toLower(Char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

/// The character that `rest`, the pattern after a backslash, stands for.
std::optional<char> unescape(std::string_view rest)
{
    // An empty rest, from a pattern that ends in a lone backslash, falls to the default and is
    // invalid too.
    switch (rest.empty() ? '\0' : rest.front())
    {
    case '*':
    case '?':
    case '\\': return rest.front();
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return std::nullopt;
    }
}

}  // namespace

std::string intToString(int value)
{
    return std::to_string(value);
}

std::wstring intToWString(int value)
{
    return std::to_wstring(value);
}

std::string floatToString(float value, int significantDigits)
{
    char text[64];
    const auto result =
        std::to_chars(text, std::end(text), double(value), std::chars_format::general, significantDigits);
    // to_chars writes no terminator, so the end of the text comes from its result.
    return {text, result.ptr};
}

std::string narrow(std::wstring_view text)
{
    std::string result(text.size(), '\0');
    std::transform(text.begin(), text.end(), result.begin(), [](wchar_t c) { return static_cast<char>(c); });
    return result;
}

std::wstring widen(std::string_view text)
{
    std::wstring result(text.size(), L'\0');
    // The signed char parameter does the sign extension: byte 0xE9 becomes -23 before the cast.
    // narrow() keeps the low byte, so it restores the original.
    std::transform(text.begin(), text.end(), result.begin(), [](signed char c) { return static_cast<wchar_t>(c); });
    return result;
}

void makeLower(std::string& text)
{
    std::transform(text.begin(), text.end(), text.begin(), toLower<char>);
}

bool equalsNoCase(std::string_view first, std::string_view second)
{
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](char a, char b) { return toLower(a) == toLower(b); });
}

int compareNoCase(std::wstring_view first, std::wstring_view second)
{
    // "ab" against "abcd" gives -2, "abc" against "ABD" gives 1.
    if (first.size() != second.size())
        return static_cast<int>(first.size()) - static_cast<int>(second.size());

    int differences = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differences += toLower(first[i]) != toLower(second[i]);
    return differences;
}

bool matchesPattern(std::string_view pattern, std::string_view text)
{
    struct SPosition
    {
        size_t pattern = 0;
        size_t text = 0;
    };
    SPosition at;
    // Where to resume after a mismatch: the pattern just past the latest star, and the text where
    // that star's run currently ends. An earlier star need not be retried, as the later one can
    // absorb whatever it would have.
    std::optional<SPosition> afterStar;

    while (at.text < text.size())
    {
        bool matches = false;
        if (at.pattern < pattern.size())
        {
            const char token = pattern[at.pattern++];
            if (token == '*')
            {
                afterStar = at;
                continue;
            }
            // An escaped star or question mark is compared literally, because token is then the
            // backslash.
            const std::optional<char> literal = token == '\\' ? unescape(pattern.substr(at.pattern++)) : token;
            if (!literal)
            {
                logf(ELL_ERROR, "ombrel::core::matchesPattern:: invalid pattern - \"%s\"",
                     std::string(pattern).c_str());
                return false;
            }
            matches = token == '?' || *literal == text[at.text];
        }

        // On a mismatch the star swallows one more character. With "*ab" on "aab", b fails at
        // index 1, so matching resumes there with a and succeeds.
        if (matches)
            ++at.text;
        else if (afterStar)
            at = {afterStar->pattern, ++afterStar->text};
        else
            return false;
    }
    // With the text used up, the rest of the pattern may only be stars.
    return pattern.find_first_not_of('*', at.pattern) == std::string_view::npos;
}

}  // namespace ombrel::core
