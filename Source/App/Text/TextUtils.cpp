/*
 * Collects helpers for text, markup tags, language numbers, file paths and the keychain. The text
 * helpers work on plain bytes. The path helpers resolve a name through the file system layer and
 * copy the result into a buffer that the caller provides, which must hold 256 bytes.
 */
#include "App/Text/TextUtils.h"

#include "App/Text/Language.h"
#include "dravo/file/FileFlags.h"
#include "dravo/file/Fs.h"
#include "host/KeyValueStore.h"

#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>

// When the placeholder is absent the text stays as it was and the result is false.
bool ReplaceFirst(std::string& text, std::string_view placeholder, std::string_view replacement)
{
    const size_t position = text.find(placeholder);
    if (position == std::string::npos)
        return false;
    text.replace(position, placeholder.size(), replacement);
    return true;
}

std::string MakeImageTag(const std::string& source, const std::string& attributes)
{
    return "<img src='" + source + "' " + attributes + " />";
}

// Fills printf-style places with ready-made strings. Width and precision are skipped, not applied,
// so "%05d" inserts its argument as it is. "%2$s of %1$d" with "a" and "b" gives "b of a".
std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> arguments)
{
    constexpr std::string_view kModifiers = "0123456789$.+-#lh";
    constexpr std::string_view kConversions = "cdfisu";

    std::string text;
    // Counts from 1, as positions in the format do.
    size_t number = 1;
    for (;;)
    {
        const size_t percent = format.find('%');
        const size_t letter = percent == format.npos ? percent : format.find_first_not_of(kModifiers, percent + 1);
        // No further place is complete, so the rest is copied as it stands, including a lone
        // percent sign at the end.
        if (letter == format.npos)
            return text.append(format);

        text += format.substr(0, percent);
        if (format[letter] == '%')
        {
            text += '%';
        }
        else if (kConversions.find(format[letter]) == kConversions.npos)
        {
            // Not a conversion, as in "5% off": the percent sign and what follows it, up to this
            // character, are kept as text.
            text += format.substr(percent, letter + 1 - percent);
        }
        else
        {
            // The dollar sign counts only when it lies within this place, not in a later one. The
            // position it gives also moves the counter, so a plain "%s" after "%2$s" takes the
            // third argument.
            if (const size_t dollar = format.find('$', percent); dollar < letter)
                std::from_chars(&format[percent + 1], &format[dollar], number);
            // A place without an argument adds nothing, but still advances the counter.
            if (number >= 1 && number <= arguments.size())
                text += arguments.begin()[number - 1];
            ++number;
        }
        format.remove_prefix(letter + 1);
    }
}

namespace
{

constexpr size_t kPathBufferSize = 256;
constexpr unsigned kWritableFiles = dravo::Location::Documents | dravo::FileFlags::Write;
constexpr unsigned kDataFiles = dravo::FileFlags::Read;
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// Cuts the path to 255 bytes, which leaves room for the final zero, and returns the length copied.
unsigned CopyPath(char* out, const std::string& path)
{
    const size_t length = std::min(path.size(), kPathBufferSize - 1);
    std::memcpy(out, path.data(), length);
    out[length] = '\0';
    return static_cast<unsigned>(length);
}

}  // namespace

std::string GetLanguageCode(int32_t languageIndex)
{
    return std::string(GetLanguageInfo(static_cast<Language>(languageIndex)).code);
}

// Starts at 1 because Language::None also has the code "en"; from 0 on, "en" would find that row
// instead of English. An unknown code gives English too.
int32_t GetLanguageIndex(const std::string& code)
{
    for (int32_t index = 1; index <= kLanguageCount; ++index)
        if (GetLanguageInfo(static_cast<Language>(index)).code == code)
            return index;
    return static_cast<int32_t>(Language::English);
}

int32_t ToServiceLanguageIndex(int32_t languageIndex)
{
    return GetLanguageInfo(static_cast<Language>(languageIndex)).serviceIndex;
}

unsigned ResolveDataPath(char* out, const char* fileName)
{
    return CopyPath(out, dravo::Fs::GetInstance().ResolvePath(fileName ? fileName : "", kWritableFiles));
}

// Only 1 selects the writable documents folder; other values look the name up for reading.
// Returning `out` lets the call stand inside an expression.
const char* ResolveFilePath(const char* fileName, int32_t where, char* out)
{
    CopyPath(out,
             dravo::Fs::GetInstance().ResolvePath(fileName ? fileName : "", where == 1 ? kWritableFiles : kDataFiles));
    return out;
}

// The caller owns the buffer and frees it with delete[]. A file that cannot be opened gives an
// empty string, not null.
char* ReadWholeFile(const char* fileName)
{
    char path[kPathBufferSize];
    ResolveFilePath(fileName, 0, path);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The extra byte is zero from the value initialisation and ends the text.
    auto* buffer = new char[bytes.size() + 1]();
    std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

// Empty pieces between separators are kept, but a separator at the end adds none: "a,,b," gives
// "a", "" and "b". An empty text gives no pieces.
void SplitString(const std::string& text, std::vector<std::string>& out, char separator)
{
    out.clear();
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find(separator, start);
        if (end == std::string::npos)
        {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0 && text.size() >= prefix.size();
}

std::string MakeFontTag(const std::string& colour, const std::string& text)
{
    return "<font color='" + colour + "'>" + text + "</font>";
}

std::string& TrimLeft(std::string& text)
{
    // Without any other character the search gives npos, which the minimum turns into the full
    // length, so the whole text goes.
    text.erase(0, std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    return text;
}

std::string& TrimRight(std::string& text)
{
    const size_t last = text.find_last_not_of(kWhiteSpace);
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string& TrimString(std::string& text)
{
    return TrimLeft(TrimRight(text));
}

// A missing item and a null key both come back as an empty string.
std::string GetSharedKeychainItem(const char* key)
{
    if (!key)
        return {};
    return host::Keychain().GetString(key).value_or(std::string());
}

// Gives 0 when stored, 1 when the store reports failure and 2 for a null argument.
int32_t SetSharedKeychainItem(const char* key, const char* value)
{
    if (!key || !value)
        return 2;
    return host::Keychain().SetString(key, value) ? 0 : 1;
}
