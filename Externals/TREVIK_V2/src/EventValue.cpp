#include "trevik/EventValue.h"

#include <json/value.h>

#include <cstdlib>
#include <cstring>

namespace trevik
{

EventValue::EventValue(float value) : m_type(Float)
{
    m_value.f = value;
}
EventValue::EventValue(double value) : m_type(Double)
{
    m_value.d = value;
}
EventValue::EventValue(int32_t value) : m_type(Int32)
{
    m_value.i32 = value;
}
EventValue::EventValue(uint32_t value) : m_type(UInt32)
{
    m_value.u32 = value;
}
EventValue::EventValue(int64_t value) : m_type(Int64)
{
    m_value.i64 = value;
}
EventValue::EventValue(uint64_t value) : m_type(UInt64)
{
    m_value.u64 = value;
}
EventValue::EventValue(bool value) : m_type(Bool)
{
    m_value.b = value;
}

EventValue::EventValue(const char* text) : m_type(Text)
{
    m_value.text = text ? strdup(text) : nullptr;
}

EventValue::EventValue(const std::string& text) : EventValue(text.c_str()) {}

EventValue::EventValue(const EventValue& other) : m_type(other.m_type)
{
    if (m_type == Text)
        m_value.text = other.m_value.text ? strdup(other.m_value.text) : nullptr;
    else
        m_value = other.m_value;
}

EventValue::~EventValue()
{
    if (m_type == Text)
        free(m_value.text);
}

bool EventValue::operator==(const EventValue& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type)
    {
    case Float: return m_value.f == other.m_value.f;
    case Double: return m_value.d == other.m_value.d;
    case Int32:
    case UInt32: return m_value.u32 == other.m_value.u32;
    case Int64:
    case UInt64: return m_value.u64 == other.m_value.u64;
    case Bool: return m_value.b == other.m_value.b;
    case Text:
        if (m_value.text && other.m_value.text)
            return std::strcmp(m_value.text, other.m_value.text) == 0;
        return !m_value.text && !other.m_value.text;
    }
    return false;
}

Json::Value Int64ToJson(int64_t value)
{
    if (value >= INT32_MIN && value <= INT32_MAX)
        return Json::Value(static_cast<Json::Int>(value));
    return Json::Value(std::to_string(value));
}

Json::Value UInt64ToJson(uint64_t value)
{
    if (value <= UINT32_MAX)
        return Json::Value(static_cast<Json::UInt>(value));
    return Json::Value(std::to_string(value));
}

Json::Value EventValueToJson(const EventValue& value)
{
    switch (value.GetType())
    {
    case EventValue::Float: return Json::Value(static_cast<double>(value.AsFloat()));
    case EventValue::Double: return Json::Value(value.AsDouble());
    case EventValue::Int32: return Json::Value(static_cast<Json::Int>(value.AsInt32()));
    case EventValue::UInt32: return Json::Value(static_cast<Json::UInt>(value.AsUInt32()));
    case EventValue::Int64: return Int64ToJson(value.AsInt64());
    case EventValue::UInt64: return UInt64ToJson(value.AsUInt64());
    case EventValue::Bool: return Json::Value(value.AsBool());
    case EventValue::Text: return Json::Value(value.AsText() ? value.AsText() : "");
    }
    return Json::Value();
}

}  // namespace trevik
