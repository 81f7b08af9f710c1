#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// Returns whether the placeholder was found.
bool ReplaceFirst(std::string& text, std::string_view placeholder, std::string_view replacement);

/// The tag by which a menu's rich text shows a picture.
std::string MakeImageTag(const std::string& source, const std::string& attributes);

/// Fills a printf-style format that came from a data file, and so cannot be trusted with printf. Each conversion, plain
/// ("%d") or numbered ("%2$s"), takes an argument as it is; one that has no argument gives nothing.
std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> arguments);

// Language indices are the values of `Language`, 1 to `kLanguageCount`.

/// The language's ISO code; "en" for an index outside 1 to 12.
std::string GetLanguageCode(int32_t languageIndex);
/// Exact and case-sensitive; 1 for a code the game does not have.
int32_t GetLanguageIndex(const std::string& code);
/// The number that the maker's services give the language; 0 outside 1 to 12.
int32_t ToServiceLanguageIndex(int32_t languageIndex);

/// Resolves a name for the game's own writable files into `out`, 256 bytes. Returns the length of the result.
unsigned ResolveDataPath(char* out, const char* fileName);
/// For the writable files when `where` is 1, for the data otherwise; returns `out`.
const char* ResolveFilePath(const char* fileName, int32_t where, char* out);
/// The file's bytes and a terminating zero in a new buffer that the caller frees with delete[]; the zero alone for a
/// file that cannot be read.
char* ReadWholeFile(const char* fileName);

/// Consecutive separators give empty tokens; one at the very end gives none.
void SplitString(const std::string& text, std::vector<std::string>& out, char separator);
bool StartsWith(const std::string& text, const std::string& prefix);
std::string MakeFontTag(const std::string& colour, const std::string& text);
/// The six ASCII white-space bytes; in place.
std::string& TrimLeft(std::string& text);
std::string& TrimRight(std::string& text);
std::string& TrimString(std::string& text);

/// The keychain store shared by the maker's games.
std::string GetSharedKeychainItem(const char* key);
/// 0 on success; 2 for a null key or value, 1 when the store could not be written.
int32_t SetSharedKeychainItem(const char* key, const char* value);
