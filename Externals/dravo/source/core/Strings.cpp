/*
 * Copies, compares and lowercases text by ASCII rules, independent of the locale.
 */
#include "dravo/core/Strings.h"

#include <algorithm>
#include <cerrno>

namespace dravo
{
namespace
{

unsigned char UpperAscii(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

}  // namespace

int Strcpy_s(char* destination, size_t size, std::string_view source)
{
    if (size != 0)
        destination[source.copy(destination, size - 1)] = '\0';
    // The terminator needs room too: "abcd" into 4 bytes stores "abc" and answers ERANGE.
    return source.size() < size ? 0 : ERANGE;
}

int Stricmp(std::string_view a, std::string_view b)
{
    const auto order = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return UpperAscii(x) <=> UpperAscii(y); });
    // If one text begins with the other, the shorter sorts first.
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void ToLower(std::string& text, int first, int last)
{
    const int lastIndex = static_cast<int>(text.size()) - 1;
    // The range includes its last index; for empty text it is -1 and the loop never runs.
    last = last == -1 ? lastIndex : std::min(last, lastIndex);
    for (int i = std::max(first, 0); i <= last; ++i)
    {
        if (text[i] >= 'A' && text[i] <= 'Z')
            text[i] += 'a' - 'A';
    }
}

}  // namespace dravo
