#pragma once

#include "cvwebtools/Result.h"
#include "cvwebtools/StringPairs.h"
#include "cvwebtools/TypedValue.h"

#include <json/value.h>

#include <string>

/// Binding of records to JSON by member name, with result codes. Member and element look-ups, sizes and iteration
/// are those of `cvwebtools::json` (Json.h), which never throw.
namespace cvwebtools
{

/// InvalidArgument when the text is null or does not parse; `out` is then null.
Result ParseJson(const char* text, Json::Value& out);
/// The document, or a null value when the text does not parse.
Json::Value ParseJson(const char* text);

/// InvalidState for a null value; InvalidArgument unless the value has the kind asked for (a real is a double too).
Result GetInt(const Json::Value& value, int& out);
Result GetUInt(const Json::Value& value, unsigned& out);
Result GetDouble(const Json::Value& value, double& out);
Result GetBool(const Json::Value& value, bool& out);
Result GetString(const Json::Value& value, std::string& out);

/// The typed value of a string, unsigned, signed, real, bool, or (as compact text) anything else. InvalidArgument
/// for a null value.
Result ToTypedValue(const Json::Value& value, TypedValue& out);
/// The compact text, ending with a line feed.
Result ToJsonText(const Json::Value& value, std::string& out);

/// Reads members of the current object into variables.
class JsonReader
{
public:
    JsonReader() = default;
    explicit JsonReader(Json::Value root) : m_root(std::move(root)) {}
    /// A copy of a reader of its own root has a root of its own; a copy of a member reader looks at the same member.
    JsonReader(const JsonReader& other)
        : m_root(other.m_root), m_current(other.m_current == &other.m_root ? &m_root : other.m_current)
    {
    }
    JsonReader& operator=(const JsonReader&) = delete;

    /// Parses the text into the root; the code of `ParseJson`.
    Result Parse(const char* text);

    /// A reader whose current value is the member `name` of this one's current value (null when absent).
    JsonReader Member(const char* name) const;

    /// The member read with the getter of the variable's type: int, unsigned, double, bool or std::string.
    template <class T>
    Result ByName(const char* name, T& out) const;

    const Json::Value& Current() const { return *m_current; }

private:
    Json::Value m_root;
    const Json::Value* m_current = &m_root;  ///< the root, or a member inside another reader's tree
};

/// Copies every member of the reader's current object whose name is not in [first, last) into the destination.
/// InvalidArgument for a missing bound or a null name met in the list; InvalidState when the current value is not
/// an object. Into a map a null member stops the copy with InvalidArgument and a name already there keeps its value;
/// into pairs each value is its compact JSON text and replaces an earlier one.
Result ExcludeItems(const JsonReader& reader, const char* const* first, const char* const* last, TypedValueMap& out);
Result ExcludeItems(const JsonReader& reader, const char* const* first, const char* const* last, StringPairs& out);
/// Every member, as (name, compact JSON text).
Result CopyAllItems(const JsonReader& reader, StringPairs& out);

/// Writes values into the current value of a tree.
class JsonWriter
{
public:
    JsonWriter() = default;
    JsonWriter(JsonWriter&& other) noexcept;
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    /// Each replaces the current value; a null C string is InvalidArgument.
    Result Write(int value);
    Result Write(unsigned value);
    Result Write(double value);
    Result Write(bool value);
    Result Write(const std::string& value);
    Result Write(const char* value);
    /// None is InvalidArgument; numbers and bools are converted back to their kind, Json text is parsed.
    Result Write(const TypedValue& value);
    /// Each entry as a member of the current value, made an object first. Values of pairs are JSON texts.
    Result Write(const TypedValueMap& values);
    Result Write(const StringPairs& values);

    /// A writer whose current value is this one's member `name` (the current value is made an object first). With a
    /// null name, a writer of its own root.
    JsonWriter ByName(const char* name);

    Result ToJsonText(std::string& out) const;
    const Json::Value& Current() const { return *m_current; }
    const Json::Value& Root() const { return m_root; }

private:
    explicit JsonWriter(Json::Value* current) : m_current(current) {}
    Result Replace(Json::Value value);

    Json::Value m_root;
    Json::Value* m_current = &m_root;  ///< the root, or a member in the parent writer's tree
};

}  // namespace cvwebtools
