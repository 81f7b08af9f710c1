#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// Returns whether the placeholder was found.
bool ReplaceFirst(std::string& text, std::string_view placeholder, std::string_view replacement);

/// The tag by which a menu's rich text shows a picture.
std::string MakeImageTag(const std::string& source, const std::string& attributes);

/// Fills a printf-style format that came from a data file, and so cannot be trusted with printf. Each conversion, plain
/// ("%d") or numbered ("%2$s"), takes an argument as it is; one that has no argument gives nothing.
std::string FillFormat(std::string_view format, std::initializer_list<std::string_view> arguments);
