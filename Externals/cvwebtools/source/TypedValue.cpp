#include "cvwebtools/TypedValue.h"

#include "cvwebtools/Conversions.h"

namespace cvwebtools
{
namespace
{

constexpr int kDoubleDecimals = 2;

}  // namespace

TypedValue::TypedValue(bool value) : m_text(ToString(value)), m_type(Bool) {}

TypedValue::TypedValue(double value) : m_text(ToString(value, kDoubleDecimals)), m_type(Double) {}

TypedValue::TypedValue(int value) : m_text(ToString(value)), m_type(Int) {}

TypedValue::TypedValue(unsigned value) : m_text(ToString(static_cast<unsigned long>(value))), m_type(UInt) {}

Result TypedValue::GetString(std::string& out) const
{
    if (m_type != String)
        return Result::InvalidArgument;
    out = m_text;
    return Result::Ok;
}

const TypedValue& TypedValue::Empty()
{
    static const TypedValue empty;
    return empty;
}

const TypedValue& Find(const TypedValueMap& map, const std::string& name)
{
    const auto found = map.find(name);
    return found == map.end() ? TypedValue::Empty() : found->second;
}

}  // namespace cvwebtools
