#pragma once

#include "Profile/CryptedVar.h"
#include "cvwebtools/Json.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <type_traits>
#include <vector>

/// Lists the fields of a saved record once, for both writing and reading:
///
///     template <> struct JsonFields<Point>
///     {
///         static void Visit(auto& point, auto field) { field("x", point.x); field("y", point.y); }
///     };
template <typename Record>
struct JsonFields;

/// A view that saves an array of flags as the numbers 0 and 1.
template <typename Flags>
struct FlagsAsNumbers
{
    Flags& flags;
};

template <typename Flags>
FlagsAsNumbers<Flags> AsNumbers(Flags& flags)
{
    return {flags};
}

/// Writes the record's fields, as its `JsonFields` lists them, into an object.
template <typename Record>
void WriteFields(const Record& record, Json::Value& object);

/// Reads the record's fields, as its `JsonFields` lists them, from an object.
template <typename Record>
void ReadFields(Record& record, const Json::Value& object);

/// Counts, while it lives, the fields that a document holds with a type that their reader cannot take: they read as
/// 0, false or empty, so a document with any of them did not read cleanly. One per thread at a time.
class JsonTypeMismatches
{
public:
    JsonTypeMismatches() : m_outer(s_current) { s_current = this; }
    ~JsonTypeMismatches() { s_current = m_outer; }
    JsonTypeMismatches(const JsonTypeMismatches&) = delete;
    JsonTypeMismatches& operator=(const JsonTypeMismatches&) = delete;

    int Count() const { return m_count; }

    /// A field that is absent or null is no mismatch: it was never written.
    static void Check(bool fits, const Json::Value& source)
    {
        if (!fits && !source.isNull() && s_current)
            ++s_current->m_count;
    }

private:
    inline static thread_local JsonTypeMismatches* s_current = nullptr;
    JsonTypeMismatches* m_outer = nullptr;
    int m_count = 0;
};

/// How one type of field is written and read. Whatever is absent reads as 0, false or empty.
template <typename T>
struct JsonCodec
{
    static Json::Value Write(const T& value)
    {
        Json::Value object(Json::objectValue);
        WriteFields(value, object);
        return object;
    }

    static void Read(T& value, const Json::Value& object) { ReadFields(value, object); }
};

template <typename T>
Json::Value WriteJson(const T& value)
{
    return JsonCodec<T>::Write(value);
}

template <typename T>
void ReadJson(T&& value, const Json::Value& source)
{
    JsonCodec<std::remove_reference_t<T>>::Read(value, source);
}

template <typename Record>
void WriteFields(const Record& record, Json::Value& object)
{
    JsonFields<Record>::Visit(record, [&](const char* key, const auto& field) {
        cvwebtools::json::MakeMember(object, key) = WriteJson(field);
    });
}

template <typename Record>
void ReadFields(Record& record, const Json::Value& object)
{
    JsonTypeMismatches::Check(object.isObject(), object);
    JsonFields<Record>::Visit(
        record, [&](const char* key, auto&& field) { ReadJson(field, cvwebtools::json::Member(object, key)); });
}

/// Integers are saved as 32 bits: a narrower field keeps the low bits of what is read, a wider one loses its high bits.
template <typename T>
requires std::integral<T> || std::is_enum_v<T>
struct JsonCodec<T>
{
    using Saved = std::conditional_t<std::is_unsigned_v<T> || sizeof(T) == sizeof(int64_t), uint32_t, int32_t>;

    static Json::Value Write(T value) { return static_cast<Saved>(value); }

    static void Read(T& value, const Json::Value& source)
    {
        JsonTypeMismatches::Check(source.isNumeric() || source.isBool(), source);
        if constexpr (std::is_unsigned_v<Saved>)
            value = static_cast<T>(cvwebtools::json::AsUInt(source));
        else
            value = static_cast<T>(cvwebtools::json::AsInt(source));
    }
};

template <>
struct JsonCodec<bool>
{
    static Json::Value Write(bool value) { return value; }
    static void Read(bool& value, const Json::Value& source)
    {
        JsonTypeMismatches::Check(source.isNumeric() || source.isBool(), source);
        value = cvwebtools::json::AsBool(source);
    }
};

template <>
struct JsonCodec<float>
{
    /// JSON has no infinity; writing one would make the whole document unreadable.
    static Json::Value Write(float value) { return std::isfinite(value) ? double{value} : 0.0; }
    static void Read(float& value, const Json::Value& source)
    {
        JsonTypeMismatches::Check(source.isNumeric() || source.isBool(), source);
        value = cvwebtools::json::AsFloat(source);
    }
};

template <>
struct JsonCodec<std::string>
{
    static Json::Value Write(const std::string& value) { return value; }
    static void Read(std::string& value, const Json::Value& source)
    {
        JsonTypeMismatches::Check(source.isString() || source.isBool(), source);
        value = cvwebtools::json::AsString(source);
    }
};

template <>
struct JsonCodec<Json::Value>
{
    static Json::Value Write(const Json::Value& value) { return value; }
    static void Read(Json::Value& value, const Json::Value& source) { value = source; }
};

template <>
struct JsonCodec<CryptedVar<uint32_t>>
{
    static Json::Value Write(const CryptedVar<uint32_t>& value) { return value.Get(); }
    static void Read(CryptedVar<uint32_t>& value, const Json::Value& source)
    {
        JsonTypeMismatches::Check(source.isNumeric() || source.isBool(), source);
        value = cvwebtools::json::AsUInt(source);
    }
};

/// Elements beyond the end of the saved array keep their values.
template <typename List>
struct JsonListCodec
{
    static Json::Value Write(const List& list)
    {
        Json::Value array(Json::arrayValue);
        for (const auto& element : list)
            array.append(WriteJson(element));
        return array;
    }

    static void Read(List& list, const Json::Value& array)
    {
        JsonTypeMismatches::Check(array.isArray(), array);
        const size_t count = cvwebtools::json::ArraySize(array);
        if constexpr (requires { list.resize(count); })
            list.resize(count);
        for (size_t i = 0; i < std::min(count, list.size()); ++i)
            ReadJson(list[i], cvwebtools::json::Element(array, i));
    }
};

template <typename T, size_t N>
struct JsonCodec<std::array<T, N>> : JsonListCodec<std::array<T, N>>
{
};

template <typename T>
struct JsonCodec<std::vector<T>> : JsonListCodec<std::vector<T>>
{
};

template <typename Flags>
struct JsonCodec<FlagsAsNumbers<Flags>>
{
    static Json::Value Write(FlagsAsNumbers<Flags> view)
    {
        return WriteJson(std::vector<int32_t>(view.flags.begin(), view.flags.end()));
    }

    static void Read(FlagsAsNumbers<Flags> view, const Json::Value& array) { ReadJson(view.flags, array); }
};
