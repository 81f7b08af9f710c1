#pragma once

#include <cstdint>
#include <string>

namespace Json
{
class Value;
}

namespace trevik
{

/// A tagged event parameter, handed to the library by value. The tag numbers are shared with the game's tracking
/// layer and never change. A text value without text (from a null C text) ends an argument list; a value made from
/// an empty text holds an empty text and ends nothing.
class EventValue
{
public:
    enum Type : int32_t
    {
        Float = 0,
        Double = 1,
        Int32 = 2,
        UInt32 = 3,
        Int64 = 4,
        UInt64 = 5,
        Bool = 6,
        Text = 7,
    };

    EventValue(float value);
    EventValue(double value);
    EventValue(int32_t value);
    EventValue(uint32_t value);
    EventValue(int64_t value);
    EventValue(uint64_t value);
    EventValue(bool value);
    /// A null pointer gives the terminator: a text value without text.
    EventValue(const char* text = nullptr);
    EventValue(const std::string& text);
    EventValue(const EventValue& other);
    EventValue& operator=(const EventValue&) = delete;
    ~EventValue();

    bool operator==(const EventValue& other) const;

    Type GetType() const { return m_type; }
    bool IsTerminator() const { return m_type == Text && m_value.text == nullptr; }

    float AsFloat() const { return m_value.f; }
    double AsDouble() const { return m_value.d; }
    int32_t AsInt32() const { return m_value.i32; }
    uint32_t AsUInt32() const { return m_value.u32; }
    int64_t AsInt64() const { return m_value.i64; }
    uint64_t AsUInt64() const { return m_value.u64; }
    bool AsBool() const { return m_value.b; }
    /// The text, or null for the terminator.
    const char* AsText() const { return m_value.text; }

private:
    union Storage {
        float f;
        double d;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        uint64_t u64;
        bool b;
        char* text;  ///< owned; allocated with the C allocator
    };

    Storage m_value{.u64 = 0};
    Type m_type = Text;
};

/// The JSON form of a value. 64-bit values outside the 32-bit ranges become their full decimal text.
Json::Value EventValueToJson(const EventValue& value);
/// The JSON form of a signed 64-bit number, by the same rule.
Json::Value Int64ToJson(int64_t value);
/// The JSON form of an unsigned 64-bit number, by the same rule.
Json::Value UInt64ToJson(uint64_t value);

}  // namespace trevik
