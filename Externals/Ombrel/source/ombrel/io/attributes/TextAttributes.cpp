/*
 * Keeps text, bytes and enum literals as strings and works out their numeric readings on demand.
 * CStringAttribute stores wide text whatever the input was, and bytes become two digits each in
 * that same text. CEnumAttribute stores the literal itself, so its number depends on the list of
 * allowed literals at the time of the call.
 */
#include "ombrel/io/attributes/TextAttributes.h"

#include "ombrel/core/Text.h"
#include "ombrel/io/attributes/ScalarAttributes.h"

#include <algorithm>

namespace ombrel::io
{
namespace
{

// The position of a digit is its value, so this one table serves both writing by index and reading
// by search.
constexpr std::wstring_view kHexDigits = L"0123456789abcdef";

}

int CStringAttribute::getInt() const
{
    return parseLeadingInt(getString());
}

float CStringAttribute::getFloat() const
{
    return parseLeadingFloat(getString());
}

bool CStringAttribute::getBool() const
{
    return core::equalsNoCase(getString(), "true");
}

void CStringAttribute::getBinary(std::span<uint8_t> out) const
{
    // Past the text, and for anything but a lower-case digit, a nibble is 0.
    const auto nibbleAt = [this](size_t index) {
        const size_t value = index < m_text.size() ? kHexDigits.find(m_text[index]) : 0;
        return value == kHexDigits.npos ? 0 : value;
    };
    // The size of the output decides how much is read, high nibble first. For two bytes, the text
    // "1f" gives 0x1f and 0x00; surplus text is ignored.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(nibbleAt(2 * i) << 4 | nibbleAt(2 * i + 1));
}

void CStringAttribute::setInt(const int& value)
{
    m_text = core::intToWString(value);
}

void CStringAttribute::setFloat(const float& value)
{
    setString(core::floatToString(value));
}

void CStringAttribute::setString(const std::string& text)
{
    m_text = core::widen(text);
}

void CStringAttribute::setStringW(std::wstring_view text)
{
    // Narrowing and widening again gives a narrow attribute the same content as if the text had
    // come through setString.
    m_text = m_isWide ? std::wstring(text) : core::widen(core::narrow(text));
}

void CStringAttribute::setBinary(std::span<const uint8_t> bytes)
{
    m_text.clear();
    for (const uint8_t byte : bytes)
        m_text += {kHexDigits[byte >> 4], kHexDigits[byte & 0xf]};
}

int CEnumAttribute::getInt() const
{
    // The first match counts, so literals that setEnum appends a second time do not shift the
    // earlier positions.
    const auto found = std::find_if(m_literals.begin(), m_literals.end(), [this](const std::string& literal) {
        return core::equalsNoCase(literal, m_literal);
    });
    return found == m_literals.end() ? -1 : static_cast<int>(found - m_literals.begin());
}

std::wstring CEnumAttribute::getStringW() const
{
    return core::widen(m_literal);
}

void CEnumAttribute::setInt(const int& position)
{
    // A negative position becomes a huge index, so the one comparison below rejects it too.
    // Passing on the -1 of an unlisted literal therefore clears the literal.
    const auto index = static_cast<size_t>(position);
    m_literal = index < m_literals.size() ? m_literals[index] : std::string();
}

void CEnumAttribute::setFloat(const float& position)
{
    setInt(core::truncateToInt(position));
}

void CEnumAttribute::setEnum(const std::string& literal, const char* const* literals)
{
    // The array ends with a null pointer, and a null array adds nothing. The strings are copied,
    // so the caller may release them afterwards.
    for (; literals && *literals; ++literals)
        m_literals.emplace_back(*literals);
    setString(literal);
}

}  // namespace ombrel::io
