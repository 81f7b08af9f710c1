#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/io/AttributeTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrel::io
{

class IAttribute;

/// Picks an attribute of the current context: the first one of a name, or the one at a position.
struct SAttributeKey
{
    SAttributeKey(const char* text) : name(text) {}
    SAttributeKey(const std::string& text) : name(text) {}
    SAttributeKey(std::string_view text) : name(text) {}
    SAttributeKey(int position) : index(position) {}

    std::optional<std::string_view> name;
    int index = -1;  ///< used when there is no name
};

/// An ordered list of named, typed values in a tree of named contexts. Every operation acts on the current context
/// alone, and none reports an error:
/// - `add` always appends. Its `creationFlag` marks a value that only describes an object.
/// - `set` converts the value for an attribute that exists, appends one for an unknown name, and ignores an unknown
///   position.
/// - `get` converts the attribute's value, and gives the type's default when there is no such attribute.
class IAttributes : public IReferenceCounted
{
public:
    virtual int getAttributeCount() const = 0;
    /// The position of the first attribute of that name, or -1.
    virtual int findAttribute(std::string_view name) const = 0;
    bool existsAttribute(std::string_view name) const { return findAttribute(name) >= 0; }
    /// Null when there is no such attribute.
    const char* getAttributeName(int index) const;
    E_ATTRIBUTE_TYPE getAttributeType(SAttributeKey key) const;
    const wchar_t* getAttributeTypeString(SAttributeKey key) const;

    /// Empties the whole container and makes the root current.
    virtual void clear() = 0;

    /// Enters the child context of that name, creating it first if need be.
    virtual void pushContext(std::string_view name) = 0;
    /// The same for the name, or "group", followed by the index in decimal.
    void pushContext(std::string_view name, int index);
    void pushGroup(int index) { pushContext("group", index); }
    /// Does nothing when there is no such child.
    virtual void pushContextAt(int index) = 0;
    /// Does nothing at the root.
    virtual void popContext() = 0;
    virtual int getContextCount() const = 0;
    virtual const std::string& getContextName() const = 0;

    /// Appends an attribute of any type, with the value that `text` (null counts as empty) parses to.
    /// A code that no attribute class stands for is ignored.
    void addFromText(E_ATTRIBUTE_TYPE type, std::string_view name, const wchar_t* text, bool creationFlag = false);

    // addInt, addIntFromText, setInt, getInt, and the same four for each row of the table in AttributeTypes.h.
#define OMBREL_DECLARE_FAMILY(Name, Type, code, missing)                                                               \
    void add##Name(std::string_view name, Type const& value, bool creationFlag = false);                               \
    void add##Name##FromText(std::string_view name, const wchar_t* text, bool creationFlag = false);                   \
    void set##Name(SAttributeKey key, Type const& value);                                                              \
    Type get##Name(SAttributeKey key) const;
    OMBREL_ATTRIBUTE_FAMILIES(OMBREL_DECLARE_FAMILY)
#undef OMBREL_DECLARE_FAMILY

    void addString(std::string_view name, const char* value, bool creationFlag = false);
    /// By name, a null value removes the attribute.
    void setString(SAttributeKey key, const char* value);
    std::string getString(SAttributeKey key) const;
    /// Copies as much of the text as fits, with its terminator.
    void getString(SAttributeKey key, char* target, size_t capacity) const;

    void addStringW(std::string_view name, const wchar_t* value, bool creationFlag = false);
    void setStringW(SAttributeKey key, const wchar_t* value);
    std::wstring getStringW(SAttributeKey key) const;
    void getStringW(SAttributeKey key, wchar_t* target, size_t capacity) const;

    void addBinary(std::string_view name, const void* data, int size, bool creationFlag = false);
    void addBinaryFromText(std::string_view name, const wchar_t* text, bool creationFlag = false);
    void setBinary(SAttributeKey key, const void* data, int size);
    /// Leaves the buffer alone when there is no such attribute.
    void getBinary(SAttributeKey key, void* out, int maxSize) const;

    void addStringWArray(std::string_view name, const std::vector<std::wstring>& strings, bool creationFlag = false);
    void setStringWArray(SAttributeKey key, const std::vector<std::wstring>& strings);
    std::vector<std::wstring> getStringWArray(SAttributeKey key) const;

    /// `literals` is an array of the allowed values that ends with a null pointer.
    void addEnum(std::string_view name, const char* literal, const char* const* literals, bool creationFlag = false);
    void addEnum(std::string_view name, int position, const char* const* literals, bool creationFlag = false);
    void setEnum(SAttributeKey key, const char* literal, const char* const* literals);
    /// Null when there is no such enumeration.
    const char* getEnum(SAttributeKey key) const;
    /// The position of the current literal in `literals`, or -1.
    int getEnumIndex(SAttributeKey key, const char* const* literals) const;
    /// Leaves the list alone when there is no such enumeration.
    void getEnumLiterals(SAttributeKey key, std::vector<std::string>& literals) const;

protected:
    /// Null when the position is out of range.
    virtual IAttribute* getAttributeAt(int index) const = 0;
    virtual void appendAttribute(boost::intrusive_ptr<IAttribute> attribute) = 0;
    virtual void removeAttributeAt(int index) = 0;
    virtual video::IVideoDriver* getVideoDriver() const = 0;

private:
    IAttribute* find(SAttributeKey key) const;
    IAttribute& append(E_ATTRIBUTE_TYPE type, std::string_view name, bool creationFlag);
    IAttribute* findOrAppend(E_ATTRIBUTE_TYPE type, SAttributeKey key);
};

}  // namespace ombrel::io
