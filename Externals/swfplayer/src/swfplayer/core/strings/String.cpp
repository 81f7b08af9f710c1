/*
 * Implements the UTF-8 string of the player, along with C string helpers for comparing, copying,
 * parsing and joining paths. Lengths and `split` work on bytes, while `substr`, `utf8CharAt` and
 * `characterCount` work on characters. The hash is cached beside the text, so each change of the
 * text must reset it to `kNoHash` or bring the matching hash along.
 */
#include "swfplayer/core/strings/String.h"

#include "swfplayer/core/strings/Utf8.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace swfplayer
{
namespace
{

uint32_t lowerAscii(uint32_t c)
{
    // Only the 26 ASCII letters change, 'A' (65) to 'a' (97); accented letters stay as they are.
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

uint32_t upperAscii(uint32_t c)
{
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

String mapCharacters(const char* text, uint32_t (*map)(uint32_t))
{
    String result;
    while (const uint32_t codePoint = utf8DecodeNext(text))
        result.appendCodepoint(map(codePoint));
    return result;
}

template <class Character>
std::basic_string<Character> decodeAll(const char* text)
{
    std::basic_string<Character> result;
    while (const auto character = static_cast<Character>(utf8DecodeNext(text)))
        result.push_back(character);
    return result;
}

}  // namespace

String::String(String&& other) noexcept : m_text(std::move(other.m_text)), m_hash(std::exchange(other.m_hash, kNoHash))
{
}

String& String::operator=(String&& other) noexcept
{
    // Swapping leaves the old text and its hash with `other`; the permanent mark of either string
    // stays put.
    m_text.swap(other.m_text);
    std::swap(m_hash, other.m_hash);
    return *this;
}

String& String::assign(const String& other)
{
    m_text = other.m_text;
    m_hash = other.m_hash;
    return *this;
}

String String::format(const char* format, ...)
{
    va_list arguments;
    va_list measured;
    va_start(arguments, format);
    va_copy(measured, arguments);
    String result;
    // The first pass only measures, and uses up its argument list, hence the copy. A formatting
    // error gives a negative length, which becomes an empty string.
    result.resize(std::max(std::vsnprintf(nullptr, 0, format, measured), 0));
    std::vsnprintf(result.m_text.data(), result.m_text.size() + 1, format, arguments);
    va_end(measured);
    va_end(arguments);
    return result;
}

String String::fromUTF16(std::u16string_view units)
{
    String result;
    for (const char16_t unit : units)
        result.appendCodepoint(unit);
    return result;
}

const String& String::emptyString()
{
    static String empty;
    empty.m_permanent = true;
    return empty;
}

int String::characterCount() const
{
    return utf8Length(c_str(), length());
}

void String::resize(int length)
{
    m_text.resize(length);
    m_hash = kNoHash;
}

String& String::append(std::string_view text)
{
    m_text.append(text);
    m_hash = kNoHash;
    return *this;
}

void String::appendCodepoint(uint32_t codePoint)
{
    // Zeroed and one byte longer than the longest encoding, so `append` finds a terminator.
    char bytes[kMaxUtf8Bytes + 1] = {};
    int count = 0;
    utf8Encode(bytes, count, codePoint);
    append(bytes);
}

uint32_t String::utf8CharAt(int index) const
{
    const char* cursor = utf8Advance(c_str(), index);
    return utf8DecodeNext(cursor);
}

String String::substr(int start, int end) const
{
    const char* first = utf8Advance(c_str(), start);
    // The second advance starts at `first`, hence the difference. For "héllo", 1 to 3 gives "él",
    // which is three bytes.
    return String(std::string_view(first, utf8Advance(first, end - start)));
}

Array<String> String::split(char separator) const
{
    Array<String> pieces;
    for (std::string_view rest = m_text;;)
    {
        const size_t end = rest.find(separator);
        // Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty
        // piece.
        pieces.push_back(String(rest.substr(0, end)));
        if (end == rest.npos)
            return pieces;
        rest.remove_prefix(end + 1);
    }
}

std::u16string String::toUTF16() const
{
    return decodeAll<char16_t>(c_str());
}

std::wstring String::toWideString() const
{
    return decodeAll<wchar_t>(c_str());
}

String String::toLowercase() const
{
    return mapCharacters(c_str(), lowerAscii);
}

String String::toUppercase() const
{
    return mapCharacters(c_str(), upperAscii);
}

bool String::equalsNoCase(const String& other) const
{
    return this == &other || stricmp(c_str(), other.c_str()) == 0;
}

uint32_t String::computeHash() const
{
    uint32_t hash = 5381;
    // Letter case is folded so that names equal under `equalsNoCase` share a hash: "A" and "a"
    // both give 5381 * 33 ^ 97 = 177604 before the mask.
    for (size_t i = m_text.size(); i-- > 0;)
        hash = hash * 33 ^ lowerAscii(static_cast<uint8_t>(m_text[i]));
    return hash & kNoHash;
}

int stricmp(const char* a, const char* b)
{
    return strcasecmp(a, b);
}

int copyString(char* destination, size_t size, const char* source)
{
    if (size == 0 || !destination || !source)
        return ERANGE;
    const size_t needed = std::strlen(source) + 1;
    // `size` includes the terminator, so four characters need a size of 5. A text that does not
    // fit is not cut short but leaves the destination empty.
    if (needed > size)
    {
        destination[0] = '\0';
        return ERANGE;
    }
    std::memcpy(destination, source, needed);
    return 0;
}

int copyStringN(char* destination, size_t size, const char* source, size_t count)
{
    if (count > size || !destination || !source)
        return 1;
    count = strnlen(source, count);
    std::memcpy(destination, source, count);
    if (count < size)
        destination[count] = '\0';
    return 0;
}

bool stringToNumber(const char* text, double& number)
{
    char* end = nullptr;
    number = std::strtod(text, &end);
    // The whole text must be a number. "12px" returns false, though `number` is then already 12.
    return end != text && *end == '\0';
}

bool parseInteger(const char* text, int32_t& number)
{
    char* end = nullptr;
    // Values out of range are clamped and still count as parsed: "3000000000" gives 2147483647.
    number = static_cast<int32_t>(std::clamp<long long>(std::strtoll(text, &end, 10), INT32_MIN, INT32_MAX));
    return end != text && *end == '\0';
}

String makeFullPath(const char* directory, const char* fileName)
{
    // A leading slash or a drive letter makes a path absolute. Testing the first character for the
    // terminator keeps an empty name from being read past its end.
    const bool isAbsolute = fileName[0] == '/' || (fileName[0] != '\0' && fileName[1] == ':');
    // No separator is added, so `directory` has to end with one.
    return String(isAbsolute ? "" : directory).append(fileName);
}

}  // namespace swfplayer
