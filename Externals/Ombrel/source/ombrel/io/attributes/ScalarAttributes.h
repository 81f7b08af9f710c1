/*
 * Holds one int, float or bool and converts it on each read or write through another type. Writes
 * convert to the stored type at once, so what that type cannot hold is lost before any later read.
 * The two parsing functions serve the text setters here and the numeric getters of
 * CStringAttribute.
 */
#pragma once

#include "ombrel/core/Math.h"
#include "ombrel/core/Text.h"
#include "ombrel/io/attributes/IAttribute.h"

#include <cstdlib>

namespace ombrel::io
{

/// The number that a text begins with, or 0.
inline int parseLeadingInt(const std::string& text)
{
    // Base 10 is fixed, so "12abc" gives 12 and "0x10" gives 0. A long may be wider than an int,
    // so it is narrowed by truncateToInt; a double holds every 32-bit value exactly.
    return core::truncateToInt(static_cast<double>(std::strtol(text.c_str(), nullptr, 10)));
}

// Reads the longest numeric start: "1.5x" gives 1.5, and text without a number gives 0. The
// decimal point is that of the current C locale.
inline float parseLeadingFloat(const std::string& text)
{
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

class CIntAttribute : public IAttribute
{
public:
    E_ATTRIBUTE_TYPE getType() const override { return EAT_INT; }
    int getInt() const override { return m_value; }
    // A float is exact for ints up to 2^24; 16777217 reads as 16777216.
    float getFloat() const override { return static_cast<float>(m_value); }
    bool getBool() const override { return m_value != 0; }
    std::wstring getStringW() const override { return core::intToWString(m_value); }
    void setInt(const int& value) override { m_value = value; }
    void setFloat(const float& value) override { m_value = core::truncateToInt(value); }
    void setString(const std::string& text) override { m_value = parseLeadingInt(text); }

private:
    int m_value = 0;
};

class CFloatAttribute : public IAttribute
{
public:
    E_ATTRIBUTE_TYPE getType() const override { return EAT_FLOAT; }
    int getInt() const override { return core::truncateToInt(m_value); }
    float getFloat() const override { return m_value; }
    // Tests the float itself and not getInt, so 0.5 is true.
    bool getBool() const override { return m_value != 0.0f; }
    std::wstring getStringW() const override { return core::widen(core::floatToString(m_value)); }
    void setInt(const int& value) override { m_value = static_cast<float>(value); }
    void setFloat(const float& value) override { m_value = value; }
    void setString(const std::string& text) override { m_value = parseLeadingFloat(text); }

private:
    float m_value = 0.0f;
};

class CBoolAttribute : public IAttribute
{
public:
    E_ATTRIBUTE_TYPE getType() const override { return EAT_BOOL; }
    int getInt() const override { return m_value; }
    float getFloat() const override { return m_value; }
    bool getBool() const override { return m_value; }
    std::wstring getStringW() const override { return m_value ? L"true" : L"false"; }
    void setInt(const int& value) override { m_value = value != 0; }
    void setFloat(const float& value) override { m_value = value != 0.0f; }
    void setBool(const bool& value) override { m_value = value; }
    // Only the exact lower-case word that getStringW writes is true; "True" and "1" store false.
    // CStringAttribute::getBool, in contrast, ignores case.
    void setString(const std::string& text) override { m_value = text == "true"; }

private:
    bool m_value = false;
};

}  // namespace ombrel::io
