#pragma once

#include <string>
#include <string_view>

namespace ombrel::core
{

std::string intToString(int value);
std::wstring intToWString(int value);

/// General notation, like "%g", whatever the locale.
std::string floatToString(float value, int significantDigits = 6);

/// Keeps the low byte of each character. Neither direction applies a code page.
std::string narrow(std::wstring_view text);
/// One character for each byte, sign-extended.
std::wstring widen(std::string_view text);

/// Lower-cases the letters A to Z.
void makeLower(std::string& text);

/// Equality that ignores the case of the letters A to Z.
bool equalsNoCase(std::string_view first, std::string_view second);

/// 0 when the texts are equal but for the case of A to Z. Otherwise the difference of their lengths or, for equal
/// lengths, the number of positions that differ: not an ordering.
int compareNoCase(std::wstring_view first, std::wstring_view second);

/// True when the whole text matches. `*` matches any run and `?` any one character; a backslash escapes these two
/// and itself, and spells \n, \r and \t. Any other escape is logged and matches nothing.
bool matchesPattern(std::string_view pattern, std::string_view text);

}  // namespace ombrel::core
