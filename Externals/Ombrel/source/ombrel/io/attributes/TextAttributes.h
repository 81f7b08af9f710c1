#pragma once

#include "ombrel/io/attributes/IAttribute.h"

namespace ombrel::io
{

/// A narrow or a wide text. Bytes are held as lower-case hexadecimal digits.
class CStringAttribute : public IAttribute
{
public:
    explicit CStringAttribute(bool isWide) : m_isWide(isWide) {}

    E_ATTRIBUTE_TYPE getType() const override { return EAT_STRING; }
    int getInt() const override;
    float getFloat() const override;
    bool getBool() const override;
    std::wstring getStringW() const override { return m_text; }
    void getBinary(std::span<uint8_t> out) const override;
    void setInt(const int& value) override;
    void setFloat(const float& value) override;
    void setString(const std::string& text) override;
    void setStringW(std::wstring_view text) override;
    void setBinary(std::span<const uint8_t> bytes) override;

private:
    const bool m_isWide = false;  ///< without it, each character keeps only its low byte
    std::wstring m_text;
};

class CBinaryAttribute : public CStringAttribute
{
public:
    CBinaryAttribute() : CStringAttribute(false) {}

    E_ATTRIBUTE_TYPE getType() const override { return EAT_BINARY; }
};

/// A literal, which need not be among the allowed ones. As a number it is its position among them, or -1.
class CEnumAttribute : public IAttribute
{
public:
    const std::vector<std::string>& getLiterals() const { return m_literals; }

    E_ATTRIBUTE_TYPE getType() const override { return EAT_ENUM; }
    int getInt() const override;
    float getFloat() const override { return static_cast<float>(getInt()); }
    bool getBool() const override { return getInt() != 0; }
    std::wstring getStringW() const override;
    const char* getEnum() const override { return m_literal.c_str(); }
    void setInt(const int& position) override;
    void setFloat(const float& position) override;
    void setString(const std::string& literal) override { m_literal = literal; }
    /// Appends the literals to those that the attribute has.
    void setEnum(const std::string& literal, const char* const* literals) override;

private:
    std::string m_literal;
    std::vector<std::string> m_literals;
};

class CStringWArrayAttribute : public IAttribute
{
public:
    E_ATTRIBUTE_TYPE getType() const override { return EAT_STRINGW_ARRAY; }
    std::vector<std::wstring> getStringWArray() const override { return m_strings; }
    void setStringWArray(const std::vector<std::wstring>& strings) override { m_strings = strings; }

private:
    std::vector<std::wstring> m_strings;
};

}  // namespace ombrel::io
