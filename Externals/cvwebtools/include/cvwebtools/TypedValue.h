#pragma once

#include "cvwebtools/Result.h"

#include <map>
#include <string>

namespace cvwebtools
{

/// A JSON scalar, array or object carried as text with a tag that says what it was.
class TypedValue
{
public:
    enum Type : int
    {
        None = 0,    ///< empty text
        Int = 1,     ///< signed 32-bit, decimal
        UInt = 2,    ///< unsigned 32-bit, decimal
        Double = 4,  ///< fixed notation, two decimals
        Bool = 5,    ///< "true" or "false"
        String = 6,  ///< the string itself
        Json = 7,    ///< compact JSON text of an array or object
    };

    TypedValue() = default;
    explicit TypedValue(const std::string& text) : m_text(text), m_type(String) {}
    explicit TypedValue(bool value);
    explicit TypedValue(double value);
    explicit TypedValue(int value);
    explicit TypedValue(unsigned value);
    TypedValue(std::string text, Type type) : m_text(std::move(text)), m_type(type) {}

    /// InvalidArgument unless the type is String.
    Result GetString(std::string& out) const;
    const std::string& GetText() const { return m_text; }
    Type GetType() const { return m_type; }

    /// The value ("", None) that look-ups answer when they find nothing.
    static const TypedValue& Empty();

    bool operator==(const TypedValue&) const = default;

private:
    std::string m_text;
    Type m_type = None;
};

/// Member name to value.
using TypedValueMap = std::map<std::string, TypedValue>;

/// The value under that name, or `TypedValue::Empty()`.
const TypedValue& Find(const TypedValueMap& map, const std::string& name);

}  // namespace cvwebtools
