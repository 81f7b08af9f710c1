#include "cvwebtools/JsonBinding.h"

#include "cvwebtools/Conversions.h"
#include "cvwebtools/Json.h"

#include <functional>
#include <type_traits>

namespace cvwebtools
{
namespace
{

constexpr int kDoubleDecimals = 2;

/// Whether the name is in [first, last); `invalid` is raised when a null entry is met on the way.
bool IsListed(const std::string& name, const char* const* first, const char* const* last, bool& invalid)
{
    for (const char* const* entry = first; entry != last; ++entry)
    {
        if (!*entry)
        {
            invalid = true;
            return false;
        }
        if (name == *entry)
            return true;
    }
    return false;
}

/// InvalidState for a null value, InvalidArgument unless it is of the kind that `accepts` takes, else its value.
template <class T, class Accepts, class Read>
Result Get(const Json::Value& value, T& out, Accepts accepts, Read read)
{
    if (value.isNull())
        return Result::InvalidState;
    if (!std::invoke(accepts, value))
        return Result::InvalidArgument;
    out = std::invoke(read, value);
    return Result::Ok;
}

bool IsInteger(const Json::Value& value)
{
    return value.type() == Json::intValue || value.type() == Json::uintValue;
}

}  // namespace

Result ParseJson(const char* text, Json::Value& out)
{
    out = Json::Value();
    if (!text || !json::Parse(text, out))
        return Result::InvalidArgument;
    return Result::Ok;
}

Json::Value ParseJson(const char* text)
{
    Json::Value value;
    ParseJson(text, value);
    return value;
}

Result GetInt(const Json::Value& value, int& out)
{
    return Get(
        value, out, [](const Json::Value& v) { return IsInteger(v) && v.isInt(); }, &Json::Value::asInt);
}

Result GetUInt(const Json::Value& value, unsigned& out)
{
    return Get(
        value, out, [](const Json::Value& v) { return IsInteger(v) && v.isUInt(); }, &Json::Value::asUInt);
}

Result GetDouble(const Json::Value& value, double& out)
{
    return Get(value, out, &Json::Value::isDouble, &Json::Value::asDouble);
}

Result GetBool(const Json::Value& value, bool& out)
{
    return Get(value, out, &Json::Value::isBool, &Json::Value::asBool);
}

Result GetString(const Json::Value& value, std::string& out)
{
    return Get(value, out, &Json::Value::isString, &Json::Value::asString);
}

Result ToTypedValue(const Json::Value& value, TypedValue& out)
{
    if (value.isNull())
        return Result::InvalidArgument;
    if (value.isString())
        out = TypedValue(value.asString());
    else if (value.isUInt())
        out = TypedValue(value.asUInt());
    else if (value.isInt())
        out = TypedValue(value.asInt());
    else if (value.isDouble())
        out = TypedValue(value.asDouble());
    else if (value.isBool())
        out = TypedValue(value.asBool());
    else
        out = TypedValue(json::Write(value), TypedValue::Json);
    return Result::Ok;
}

Result ToJsonText(const Json::Value& value, std::string& out)
{
    out = json::Write(value);
    return Result::Ok;
}

Result JsonReader::Parse(const char* text)
{
    m_current = &m_root;
    return ParseJson(text, m_root);
}

JsonReader JsonReader::Member(const char* name) const
{
    JsonReader member;
    member.m_current = &json::Member(*m_current, name ? name : "");
    return member;
}

template <class T>
Result JsonReader::ByName(const char* name, T& out) const
{
    const Json::Value& member = json::Member(*m_current, name ? name : "");
    if constexpr (std::is_same_v<T, int>)
        return GetInt(member, out);
    else if constexpr (std::is_same_v<T, unsigned>)
        return GetUInt(member, out);
    else if constexpr (std::is_same_v<T, double>)
        return GetDouble(member, out);
    else if constexpr (std::is_same_v<T, bool>)
        return GetBool(member, out);
    else
        return GetString(member, out);
}

template Result JsonReader::ByName(const char*, int&) const;
template Result JsonReader::ByName(const char*, unsigned&) const;
template Result JsonReader::ByName(const char*, double&) const;
template Result JsonReader::ByName(const char*, bool&) const;
template Result JsonReader::ByName(const char*, std::string&) const;

Result ExcludeItems(const JsonReader& reader, const char* const* first, const char* const* last, TypedValueMap& out)
{
    if (!first || !last)
        return Result::InvalidArgument;
    const Json::Value& current = reader.Current();
    if (!current.isObject())
        return Result::InvalidState;
    for (const std::string& name : current.getMemberNames())
    {
        bool invalid = false;
        const bool listed = IsListed(name, first, last, invalid);
        if (invalid)
            return Result::InvalidArgument;
        if (listed)
            continue;
        TypedValue value;
        if (ToTypedValue(current[name], value) != Result::Ok)
            return Result::InvalidArgument;
        out.emplace(name, std::move(value));
    }
    return Result::Ok;
}

Result ExcludeItems(const JsonReader& reader, const char* const* first, const char* const* last, StringPairs& out)
{
    if (!first || !last)
        return Result::InvalidArgument;
    const Json::Value& current = reader.Current();
    if (!current.isObject())
        return Result::InvalidState;
    for (const std::string& name : current.getMemberNames())
    {
        bool invalid = false;
        const bool listed = IsListed(name, first, last, invalid);
        if (invalid)
            return Result::InvalidArgument;
        if (!listed)
            out.Set(name, json::Write(current[name]));
    }
    return Result::Ok;
}

Result CopyAllItems(const JsonReader& reader, StringPairs& out)
{
    static const char* const kNoNames[1] = {""};
    return ExcludeItems(reader, kNoNames, kNoNames, out);
}

JsonWriter::JsonWriter(JsonWriter&& other) noexcept
{
    if (other.m_current == &other.m_root)
    {
        m_root = std::move(other.m_root);
        m_current = &m_root;
    }
    else
    {
        m_current = other.m_current;
    }
    other.m_current = &other.m_root;
}

Result JsonWriter::Replace(Json::Value value)
{
    *m_current = std::move(value);
    return Result::Ok;
}

Result JsonWriter::Write(int value)
{
    return Replace(value);
}

Result JsonWriter::Write(unsigned value)
{
    return Replace(value);
}

Result JsonWriter::Write(double value)
{
    return Replace(value);
}

Result JsonWriter::Write(bool value)
{
    return Replace(value);
}

Result JsonWriter::Write(const std::string& value)
{
    return Replace(value);
}

Result JsonWriter::Write(const char* value)
{
    return value ? Replace(value) : Result::InvalidArgument;
}

Result JsonWriter::Write(const TypedValue& value)
{
    const std::string& text = value.GetText();
    switch (value.GetType())
    {
    case TypedValue::None: return Result::InvalidArgument;
    case TypedValue::Int: {
        int number = 0;
        FromString(text, number);
        return Write(number);
    }
    case TypedValue::UInt: {
        unsigned number = 0;
        FromString(text, number);
        return Write(number);
    }
    case TypedValue::Double: {
        double number = 0.0;
        FromString(text, number);
        return Write(number);
    }
    case TypedValue::Bool: {
        bool flag = false;
        FromString(text, flag);
        return Write(flag);
    }
    case TypedValue::String: return Write(text);
    case TypedValue::Json: {
        Json::Value parsed;
        if (!json::Parse(text, parsed))
            return Result::InvalidArgument;
        *m_current = std::move(parsed);
        return Result::Ok;
    }
    }
    return Result::Ok;  // type 3 and unknown types write nothing
}

Result JsonWriter::Write(const TypedValueMap& values)
{
    if (!m_current->isObject())
        *m_current = Json::Value(Json::objectValue);
    Result first = Result::Ok;
    for (const auto& [name, value] : values)
    {
        const Result written = ByName(name.c_str()).Write(value);
        if (first == Result::Ok)
            first = written;
    }
    return first;
}

Result JsonWriter::Write(const StringPairs& values)
{
    if (!m_current->isObject())
        *m_current = Json::Value(Json::objectValue);
    Result first = Result::Ok;
    for (const auto& [name, text] : values)
    {
        const Result written = ByName(name.c_str()).Write(TypedValue(text, TypedValue::Json));
        if (first == Result::Ok)
            first = written;
    }
    return first;
}

JsonWriter JsonWriter::ByName(const char* name)
{
    if (!name)
        return JsonWriter();
    if (!m_current->isObject())
        *m_current = Json::Value(Json::objectValue);
    return JsonWriter(&(*m_current)[name]);
}

Result JsonWriter::ToJsonText(std::string& out) const
{
    return cvwebtools::ToJsonText(*m_current, out);
}

}  // namespace cvwebtools
