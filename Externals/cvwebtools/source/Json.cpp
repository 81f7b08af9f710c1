#include "cvwebtools/Json.h"

#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace cvwebtools::json
{
namespace
{

template <typename Target, typename Source>
Target ClampInteger(Source value)
{
    using Limits = std::numeric_limits<Target>;
    if (std::cmp_less(value, Limits::min()))
        return Limits::min();
    return std::cmp_greater(value, Limits::max()) ? Limits::max() : static_cast<Target>(value);
}

template <typename Target>
Target ClampReal(double value, Target fallback)
{
    using Limits = std::numeric_limits<Target>;
    if (std::isnan(value))
        return fallback;
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return value >= static_cast<double>(Limits::max()) ? Limits::max() : static_cast<Target>(value);
}

template <typename Target>
Target AsInteger(const Json::Value& value, Target fallback)
{
    switch (value.type())
    {
    case Json::intValue: return ClampInteger<Target>(value.asLargestInt());
    case Json::uintValue: return ClampInteger<Target>(value.asLargestUInt());
    case Json::realValue: return ClampReal(value.asDouble(), fallback);
    case Json::booleanValue: return value.asBool() ? 1 : 0;
    default: return fallback;
    }
}

bool IsNumberOrBool(const Json::Value& value)
{
    return value.isNumeric() || value.isBool();
}

}  // namespace

bool Parse(std::string_view text, Json::Value& document)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try
    {
        if (!text.empty() && reader->parse(text.data(), text.data() + text.size(), &document, nullptr))
            return true;
    }
    catch (const Json::Exception&)
    {
        // The reader throws when the document is nested too deeply.
    }
    document = Json::Value();
    return false;
}

std::string Write(const Json::Value& document)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, document) + '\n';
}

const Json::Value& Member(const Json::Value& object, std::string_view key)
{
    const Json::Value* member = object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
    return member ? *member : Json::Value::nullSingleton();
}

const Json::Value& Element(const Json::Value& array, size_t index)
{
    return index < ArraySize(array) ? array[static_cast<Json::ArrayIndex>(index)] : Json::Value::nullSingleton();
}

size_t ArraySize(const Json::Value& array)
{
    return array.isArray() ? array.size() : 0;
}

const Json::Value& Elements(const Json::Value& array)
{
    return array.isArray() ? array : Json::Value::nullSingleton();
}

std::vector<std::string> MemberNames(const Json::Value& object)
{
    return object.isObject() ? object.getMemberNames() : std::vector<std::string>();
}

Json::Value& MakeMember(Json::Value& object, std::string_view key)
{
    if (!object.isObject())
        object = Json::Value(Json::objectValue);
    return object[std::string(key)];
}

int32_t AsInt(const Json::Value& value, int32_t fallback)
{
    return AsInteger(value, fallback);
}

uint32_t AsUInt(const Json::Value& value, uint32_t fallback)
{
    return AsInteger(value, fallback);
}

int64_t AsInt64(const Json::Value& value, int64_t fallback)
{
    return AsInteger(value, fallback);
}

double AsDouble(const Json::Value& value, double fallback)
{
    return IsNumberOrBool(value) ? value.asDouble() : fallback;
}

float AsFloat(const Json::Value& value, float fallback)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(AsDouble(value, fallback), -kLargest, kLargest));
}

bool AsBool(const Json::Value& value, bool fallback)
{
    return IsNumberOrBool(value) ? value.asBool() : fallback;
}

std::string AsString(const Json::Value& value, std::string_view fallback)
{
    return value.isString() || value.isBool() ? value.asString() : std::string(fallback);
}

}  // namespace cvwebtools::json
