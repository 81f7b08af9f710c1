#include "ombrel/io/attributes/CNumbersAttribute.h"

#include "ombrel/core/Text.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace ombrel::io
{
namespace
{

constexpr int kNarrowFloatDigits = 6;
constexpr int kWideFloatDigits = 10;
constexpr float kChannelMax = 255.0f;

template <class Value>
constexpr bool kIsMatrix = requires(Value value)
{
    value.M;
};

}  // namespace

template <class Value>
Value CNumbersAttribute::load() const
{
    auto components = kIsMatrix<Value> ? std::bit_cast<ComponentsOf<Value>>(Value()) : ComponentsOf<Value>{};
    for (size_t i = 0; i < std::min(components.size(), m_valueCount); ++i)
    {
        if constexpr (kHasIntComponents<Value>)
            components[i] = core::truncateToInt(m_values[i]);
        else
            components[i] = static_cast<float>(m_values[i]);
    }

    // A rectangle without a second corner is a point.
    if constexpr (std::is_same_v<Value, core::recti>)
        for (size_t i = std::max<size_t>(m_valueCount, 2); i < components.size(); ++i)
            components[i] = components[i - 2];
    return std::bit_cast<Value>(components);
}

template <class Value>
void CNumbersAttribute::save(const Value& value)
{
    const auto components = std::bit_cast<ComponentsOf<Value>>(value);
    for (size_t i = 0; i < m_valueCount; ++i)
        store(i, i < components.size() ? components[i] : 0);
}

#define OMBREL_DEFINE_ACCESSORS(Name, Type, code, missing)                                                             \
    Type CNumbersAttribute::get##Name() const                                                                          \
    {                                                                                                                  \
        return load<Type>();                                                                                           \
    }                                                                                                                  \
    void CNumbersAttribute::set##Name(Type const& value)                                                               \
    {                                                                                                                  \
        save(value);                                                                                                   \
    }
OMBREL_GEOMETRY_FAMILIES(OMBREL_DEFINE_ACCESSORS)
OMBREL_CONVERTED_FAMILIES(OMBREL_DEFINE_ACCESSORS)
#undef OMBREL_DEFINE_ACCESSORS

int CNumbersAttribute::getInt() const
{
    return core::truncateToInt(m_values[0]);
}

bool CNumbersAttribute::getBool() const
{
    return std::any_of(m_values.begin(), m_values.end(), [](double value) { return value != 0.0; });
}

video::SColorf CNumbersAttribute::getColorf() const
{
    return std::bit_cast<video::SColorf>(load<core::vector4df>() / (m_holdsFloats ? 1.0f : kChannelMax));
}

void CNumbersAttribute::setColorf(const video::SColorf& color)
{
    save(color * (m_holdsFloats ? 1.0f : kChannelMax));
}

void CNumbersAttribute::setColor(const video::SColor& color)
{
    save(core::vector4df(color.R, color.G, color.B, color.A) / (m_holdsFloats ? kChannelMax : 1.0f));
}

std::string CNumbersAttribute::getString() const
{
    return format(kNarrowFloatDigits);
}

std::wstring CNumbersAttribute::getStringW() const
{
    return core::widen(format(kWideFloatDigits));
}

void CNumbersAttribute::setString(const std::string& text)
{
    fill(0.0);
    size_t position = 0;
    for (size_t i = 0; i < m_valueCount; ++i)
    {
        position = text.find_first_of("-0123456789", position);
        if (position == std::string::npos)
            return;
        char* end = nullptr;
        store(i, m_holdsFloats ? std::strtod(&text[position], &end)
                               : static_cast<double>(std::strtol(&text[position], &end, 10)));
        position = static_cast<size_t>(end - text.data());
    }
}

void CNumbersAttribute::store(size_t index, double value)
{
    m_values[index] = m_holdsFloats ? double(static_cast<float>(value)) : double(core::truncateToInt(value));
}

void CNumbersAttribute::fill(double value)
{
    for (size_t i = 0; i < m_valueCount; ++i)
        store(i, value);
}

std::string CNumbersAttribute::format(int floatDigits) const
{
    std::string text;
    for (size_t i = 0; i < m_valueCount; ++i)
    {
        if (i > 0)
            text += ", ";
        text += m_holdsFloats ? core::floatToString(static_cast<float>(m_values[i]), floatDigits)
                              : core::intToString(static_cast<int>(m_values[i]));
    }
    return text;
}

}  // namespace ombrel::io
