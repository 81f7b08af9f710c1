/*
 * Wraps a script value so that a test can read nested data with chained brackets. A step that
 * meets no object, no array or no such element gives a default value instead of failing, so a long
 * chain can be followed to its end and checked there once.
 */
#pragma once

#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/object/ASObject.h"
#include "swfplayer/core/object/ASValue.h"

#include <string>
#include <utility>

namespace menus_test
{

/// A value that the game handed to a movie: members by name, elements by position.
class Value
{
public:
    Value(swfplayer::ASValue value) : m_value(std::move(value)) {}

    Value operator[](const char* member) const
    {
        swfplayer::ASObject* object = m_value.toObject();
        return object ? Value(object->readMember(swfplayer::String(member))) : Value({});
    }
    Value operator[](int index) const
    {
        swfplayer::ASValue element;
        const auto* array = m_value.to<swfplayer::ASArray>();
        return array && array->getAt(index, element) ? Value(element) : Value({});
    }
    // Gives -1 for a value that is not an array, which tells it from an empty array with size 0.
    int Size() const
    {
        const auto* array = m_value.to<swfplayer::ASArray>();
        return array ? array->size() : -1;
    }
    int Int() const { return m_value.toInt(); }
    bool Bool() const { return m_value.toBool(); }
    std::string Text() const { return m_value.toString().c_str(); }
    bool IsUndefined() const { return m_value.isUndefined(); }
    bool IsBool() const { return m_value.isBool(); }

private:
    swfplayer::ASValue m_value;
};

}  // namespace menus_test
