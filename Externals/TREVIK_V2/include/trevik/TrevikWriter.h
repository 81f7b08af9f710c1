#pragma once

#include <json/value.h>

#include <string>

namespace Json
{

/// The library's compact JSON writer: no blanks, members in ascending byte order of their keys, a line feed at the
/// end, and reals written with a fixed number of decimals whose trailing zeros are cut to one ("12.50", "3.0").
/// A real that is not finite is written as 0, which keeps the text JSON.
class TREVIKWriter
{
public:
    std::string write(const Value& root, int decimals) const;

private:
    void WriteValue(const Value& value, int decimals, std::string& out) const;
};

}  // namespace Json

namespace trevik
{

/// The value as the library stores and sends it: written by the shared writer with 3 decimals.
std::string JsonToText(const Json::Value& value);
/// The same without the final line feed, for a value that sits inside a log line.
std::string JsonToInlineText(const Json::Value& value);

}  // namespace trevik
