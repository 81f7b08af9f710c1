#pragma once

#include <string>

namespace cvwebtools
{

/// "true" or "false".
std::string ToString(bool value);
/// Decimal text.
std::string ToString(unsigned long value);
std::string ToString(int value);
/// Fixed notation with `precision` decimals.
std::string ToString(double value, int precision);

/// The value that a stream extraction reads from the text ("true" and "false" for a bool). False, with the value 0,
/// when nothing could be read.
bool FromString(const std::string& text, int& out);
bool FromString(const std::string& text, unsigned& out);
bool FromString(const std::string& text, double& out);
bool FromString(const std::string& text, bool& out);

}  // namespace cvwebtools
