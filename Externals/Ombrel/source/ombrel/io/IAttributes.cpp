#include "ombrel/io/IAttributes.h"

#include "ombrel/core/Text.h"
#include "ombrel/io/attributes/ObjectAttributes.h"
#include "ombrel/io/attributes/TextAttributes.h"

#include <algorithm>

namespace ombrel::io
{
namespace
{

template <class T>
void initialize(IAttribute& attribute, void (IAttribute::*setter)(const T&), const T& value)
{
    if constexpr (std::is_same_v<T, video::SColor>)
        attribute.setColorf(video::SColorf(value));
    else
        (attribute.*setter)(value);
}

template <class Char>
void copyTerminated(const std::basic_string<Char>& text, Char* target, size_t capacity)
{
    if (capacity > 0)
        target[text.copy(target, capacity - 1)] = 0;
}

template <class Byte, class Void>
std::span<Byte> asBytes(Void* data, int size)
{
    return {static_cast<Byte*>(data), static_cast<size_t>(std::max(size, 0))};
}

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

const wchar_t* orEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

}  // namespace

IAttribute* IAttributes::find(SAttributeKey key) const
{
    return getAttributeAt(key.name ? findAttribute(*key.name) : key.index);
}

IAttribute& IAttributes::append(E_ATTRIBUTE_TYPE type, std::string_view name, bool creationFlag)
{
    const auto attribute = IAttribute::create(type, name, creationFlag, getVideoDriver());
    appendAttribute(attribute);
    return *attribute;
}

IAttribute* IAttributes::findOrAppend(E_ATTRIBUTE_TYPE type, SAttributeKey key)
{
    IAttribute* attribute = find(key);
    return attribute || !key.name ? attribute : &append(type, *key.name, false);
}

const char* IAttributes::getAttributeName(int index) const
{
    const IAttribute* attribute = getAttributeAt(index);
    return attribute ? attribute->getName().c_str() : nullptr;
}

E_ATTRIBUTE_TYPE IAttributes::getAttributeType(SAttributeKey key) const
{
    const IAttribute* attribute = find(key);
    return attribute ? attribute->getType() : EAT_UNKNOWN;
}

const wchar_t* IAttributes::getAttributeTypeString(SAttributeKey key) const
{
    return getAttributeTypeName(getAttributeType(key));
}

void IAttributes::pushContext(std::string_view name, int index)
{
    pushContext(std::string(name) + core::intToString(index));
}

void IAttributes::addFromText(E_ATTRIBUTE_TYPE type, std::string_view name, const wchar_t* text, bool creationFlag)
{
    const auto attribute = type == EAT_STRING ? IAttribute::createWideString(name, creationFlag)
                                              : IAttribute::create(type, name, creationFlag, getVideoDriver());
    if (!attribute)
        return;
    attribute->setStringW(orEmpty(text));
    appendAttribute(attribute);
}

#define OMBREL_DEFINE_FAMILY(Name, Type, code, missing)                                                                \
    void IAttributes::add##Name(std::string_view name, Type const& value, bool creationFlag)                           \
    {                                                                                                                  \
        initialize(append(code, name, creationFlag), &IAttribute::set##Name, value);                                   \
    }                                                                                                                  \
    void IAttributes::add##Name##FromText(std::string_view name, const wchar_t* text, bool creationFlag)               \
    {                                                                                                                  \
        addFromText(code, name, text, creationFlag);                                                                   \
    }                                                                                                                  \
    void IAttributes::set##Name(SAttributeKey key, Type const& value)                                                  \
    {                                                                                                                  \
        if (IAttribute* attribute = find(key))                                                                         \
            attribute->set##Name(value);                                                                               \
        else if (key.name)                                                                                             \
            add##Name(*key.name, value);                                                                               \
    }                                                                                                                  \
    Type IAttributes::get##Name(SAttributeKey key) const                                                               \
    {                                                                                                                  \
        using Value = Type;                                                                                            \
        const IAttribute* attribute = find(key);                                                                       \
        return attribute ? attribute->get##Name() : Value missing;                                                     \
    }
OMBREL_ATTRIBUTE_FAMILIES(OMBREL_DEFINE_FAMILY)
#undef OMBREL_DEFINE_FAMILY

void IAttributes::addString(std::string_view name, const char* value, bool creationFlag)
{
    append(EAT_STRING, name, creationFlag).setString(orEmpty(value));
}

void IAttributes::setString(SAttributeKey key, const char* value)
{
    if (key.name && !value)
        removeAttributeAt(findAttribute(*key.name));
    else if (IAttribute* attribute = findOrAppend(EAT_STRING, key))
        attribute->setString(orEmpty(value));
}

std::string IAttributes::getString(SAttributeKey key) const
{
    const IAttribute* attribute = find(key);
    return attribute ? attribute->getString() : std::string();
}

void IAttributes::getString(SAttributeKey key, char* target, size_t capacity) const
{
    copyTerminated(getString(key), target, capacity);
}

void IAttributes::addStringW(std::string_view name, const wchar_t* value, bool creationFlag)
{
    addFromText(EAT_STRING, name, value, creationFlag);
}

void IAttributes::setStringW(SAttributeKey key, const wchar_t* value)
{
    if (key.name && !value)
        removeAttributeAt(findAttribute(*key.name));
    else if (IAttribute* attribute = find(key))
        attribute->setStringW(orEmpty(value));
    else if (key.name)
        addStringW(*key.name, value);
}

std::wstring IAttributes::getStringW(SAttributeKey key) const
{
    const IAttribute* attribute = find(key);
    return attribute ? attribute->getStringW() : std::wstring();
}

void IAttributes::getStringW(SAttributeKey key, wchar_t* target, size_t capacity) const
{
    copyTerminated(getStringW(key), target, capacity);
}

void IAttributes::addBinary(std::string_view name, const void* data, int size, bool creationFlag)
{
    append(EAT_BINARY, name, creationFlag).setBinary(asBytes<const uint8_t>(data, size));
}

void IAttributes::addBinaryFromText(std::string_view name, const wchar_t* text, bool creationFlag)
{
    addFromText(EAT_BINARY, name, text, creationFlag);
}

void IAttributes::setBinary(SAttributeKey key, const void* data, int size)
{
    if (IAttribute* attribute = findOrAppend(EAT_BINARY, key))
        attribute->setBinary(asBytes<const uint8_t>(data, size));
}

void IAttributes::getBinary(SAttributeKey key, void* out, int maxSize) const
{
    if (const IAttribute* attribute = find(key))
        attribute->getBinary(asBytes<uint8_t>(out, maxSize));
}

void IAttributes::addStringWArray(std::string_view name, const std::vector<std::wstring>& strings, bool creationFlag)
{
    append(EAT_STRINGW_ARRAY, name, creationFlag).setStringWArray(strings);
}

void IAttributes::setStringWArray(SAttributeKey key, const std::vector<std::wstring>& strings)
{
    if (IAttribute* attribute = findOrAppend(EAT_STRINGW_ARRAY, key))
        attribute->setStringWArray(strings);
}

std::vector<std::wstring> IAttributes::getStringWArray(SAttributeKey key) const
{
    const IAttribute* attribute = find(key);
    return attribute ? attribute->getStringWArray() : std::vector<std::wstring>();
}

void IAttributes::addEnum(std::string_view name, const char* literal, const char* const* literals, bool creationFlag)
{
    append(EAT_ENUM, name, creationFlag).setEnum(orEmpty(literal), literals);
}

void IAttributes::addEnum(std::string_view name, int position, const char* const* literals, bool creationFlag)
{
    IAttribute& attribute = append(EAT_ENUM, name, creationFlag);
    attribute.setEnum({}, literals);
    attribute.setInt(position);
}

void IAttributes::setEnum(SAttributeKey key, const char* literal, const char* const* literals)
{
    if (IAttribute* attribute = findOrAppend(EAT_ENUM, key))
        attribute->setEnum(orEmpty(literal), literals);
}

const char* IAttributes::getEnum(SAttributeKey key) const
{
    const IAttribute* attribute = find(key);
    return attribute ? attribute->getEnum() : nullptr;
}

int IAttributes::getEnumIndex(SAttributeKey key, const char* const* literals) const
{
    const char* literal = getEnum(key);
    for (int index = 0; literal && literals && literals[index]; ++index)
        if (std::string_view(literal) == literals[index])
            return index;
    return -1;
}

void IAttributes::getEnumLiterals(SAttributeKey key, std::vector<std::string>& literals) const
{
    if (const auto* enumeration = dynamic_cast<const CEnumAttribute*>(find(key)))
        literals = enumeration->getLiterals();
}

}  // namespace ombrel::io
