#pragma once

#include "ombrel/io/attributes/IAttribute.h"

#include <array>

namespace ombrel::io
{

/// A geometric value or a float colour is its components in memory order: all ints, or all floats.
template <class Value>
inline constexpr bool kHasIntComponents = false;
template <template <class> class Value>
inline constexpr bool kHasIntComponents<Value<int>> = true;

template <class Value>
using ComponentsOf =
    std::array<std::conditional_t<kHasIntComponents<Value>, int, float>, sizeof(Value) / sizeof(float)>;

/// A fixed number of ints or floats, which converts to and from every numeric type component by component.
/// Components that one side lacks become 0, except that a matrix keeps those of the identity.
class CNumbersAttribute : public IAttribute
{
public:
    static constexpr size_t kMaxValueCount = 16;

    CNumbersAttribute(size_t valueCount, bool holdsFloats) : m_valueCount(valueCount), m_holdsFloats(holdsFloats) {}

    E_ATTRIBUTE_TYPE getType() const override { return m_holdsFloats ? EAT_FLOAT_LIST : EAT_INT_LIST; }

    /// A scalar is read from the first value and written to all of them.
    int getInt() const override;
    float getFloat() const override { return static_cast<float>(m_values[0]); }
    bool getBool() const override;
    void setInt(const int& value) override { fill(value); }
    void setFloat(const float& value) override { fill(value); }
    void setBool(const bool& value) override { setInt(value); }

    /// As colour channels, ints run from 0 to 255 and floats from 0 to 1.
    video::SColorf getColorf() const override;
    video::SColor getColor() const override { return getColorf().toSColor(); }
    void setColorf(const video::SColorf& color) override;
    void setColor(const video::SColor& color) override;

    /// The values joined by ", ". The wide text has enough digits to restore every float exactly.
    std::string getString() const override;
    std::wstring getStringW() const override;
    /// A minus sign or a digit begins a number; every other character separates numbers.
    void setString(const std::string& text) override;

#define OMBREL_OVERRIDE_ACCESSORS(Name, Type, code, missing)                                                           \
    Type get##Name() const override;                                                                                   \
    void set##Name(Type const& value) override;
    OMBREL_GEOMETRY_FAMILIES(OMBREL_OVERRIDE_ACCESSORS)
    OMBREL_CONVERTED_FAMILIES(OMBREL_OVERRIDE_ACCESSORS)
#undef OMBREL_OVERRIDE_ACCESSORS

private:
    template <class Value>
    Value load() const;
    template <class Value>
    void save(const Value& value);

    void store(size_t index, double value);
    void fill(double value);
    std::string format(int floatDigits) const;

    std::array<double, kMaxValueCount> m_values{};  ///< a double holds either kind exactly; 0 from the count on
    const size_t m_valueCount = 0;
    const bool m_holdsFloats = false;
};

}  // namespace ombrel::io
