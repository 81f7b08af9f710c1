#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Access to JSON documents that came from outside. jsoncpp throws when a value has an unexpected type; nothing here
/// does. A value that cannot be converted gives the fallback.
namespace cvwebtools::json
{

/// Parses a document; comments are accepted. On failure `document` is null.
bool Parse(std::string_view text, Json::Value& document);

/// The compact form: no blanks, members in byte order, one final newline. Bytes above 0x7F are written as they are.
std::string Write(const Json::Value& document);

/// The member, or a null value when it is absent or `object` is not an object.
const Json::Value& Member(const Json::Value& object, std::string_view key);

/// The element, or a null value when it is absent or `array` is not an array.
const Json::Value& Element(const Json::Value& array, size_t index);

/// The number of elements; 0 for anything but an array.
size_t ArraySize(const Json::Value& array);

/// The value itself when it is an array, else an empty one. For range loops.
const Json::Value& Elements(const Json::Value& array);

/// The keys in byte order; none for anything but an object.
std::vector<std::string> MemberNames(const Json::Value& object);

/// The member for writing, created when absent. Whatever else `object` holds is first replaced by an empty object.
Json::Value& MakeMember(Json::Value& object, std::string_view key);

/// Numbers and booleans convert into each other. Fractions are cut off, and numbers out of range are clamped.
int32_t AsInt(const Json::Value& value, int32_t fallback = 0);
uint32_t AsUInt(const Json::Value& value, uint32_t fallback = 0);
int64_t AsInt64(const Json::Value& value, int64_t fallback = 0);
double AsDouble(const Json::Value& value, double fallback = 0.0);
float AsFloat(const Json::Value& value, float fallback = 0.0f);
bool AsBool(const Json::Value& value, bool fallback = false);

/// A string as it is, a boolean as "true" or "false", anything else as the fallback.
std::string AsString(const Json::Value& value, std::string_view fallback = {});

}  // namespace cvwebtools::json
