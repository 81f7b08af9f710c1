#pragma once

#include "ombrel/IReferenceCounted.h"
#include "ombrel/io/AttributeTypes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Geometry that attributes convert, though no attribute holds it and containers do not offer it.
#define OMBREL_CONVERTED_FAMILIES(ROW)                                                                                 \
    ROW(Line2di, core::line2di, EAT_UNKNOWN, ())                                                                       \
    ROW(Line3di, core::line3di, EAT_UNKNOWN, ())                                                                       \
    ROW(Dimension2d, core::dimension2di, EAT_UNKNOWN, ())

namespace ombrel::io
{

/// One named value. Every attribute answers every getter and setter: it converts where it knows how, and otherwise
/// gives the type's neutral value, or ignores what is set.
class IAttribute : public IReferenceCounted
{
public:
    /// Null for a code that no class stands for. Textures are looked up through the driver, which may be null.
    static boost::intrusive_ptr<IAttribute> create(E_ATTRIBUTE_TYPE type, std::string_view name, bool creationFlag,
                                                   video::IVideoDriver* driver);
    /// A text attribute that keeps wide characters.
    static boost::intrusive_ptr<IAttribute> createWideString(std::string_view name, bool creationFlag);

    const std::string& getName() const { return m_name; }
    /// True for a value that only describes an object and is not meant to be changed.
    bool getCreationFlag() const { return m_creationFlag; }

    virtual E_ATTRIBUTE_TYPE getType() const = 0;
    const wchar_t* getTypeString() const { return getAttributeTypeName(getType()); }

    // getInt and setInt, and the same pair for each row of the two tables.
#define OMBREL_DECLARE_ACCESSORS(Name, Type, code, missing)                                                            \
    virtual Type get##Name() const;                                                                                    \
    virtual void set##Name(Type const& value);
    OMBREL_ATTRIBUTE_FAMILIES(OMBREL_DECLARE_ACCESSORS)
    OMBREL_CONVERTED_FAMILIES(OMBREL_DECLARE_ACCESSORS)
#undef OMBREL_DECLARE_ACCESSORS

    /// The wide text is the one that XML stores. By default it is read narrowed, and written through `setString`.
    virtual std::string getString() const;
    virtual std::wstring getStringW() const
    {
        return {};
    }
    virtual void setString(const std::string&) {}
    virtual void setStringW(std::wstring_view text);

    virtual std::vector<std::wstring> getStringWArray() const
    {
        return {};
    }
    virtual void setStringWArray(const std::vector<std::wstring>&) {}

    virtual void getBinary(std::span<uint8_t> /*out*/) const {}
    virtual void setBinary(std::span<const uint8_t>) {}

    virtual const char* getEnum() const
    {
        return nullptr;
    }
    /// `literals` is null, or an array that ends with a null pointer.
    virtual void setEnum(const std::string& /*literal*/, const char* const* /*literals*/) {}

private:
    static boost::intrusive_ptr<IAttribute> named(boost::intrusive_ptr<IAttribute> attribute, std::string_view name,
                                                  bool creationFlag);

    std::string m_name;
    bool m_creationFlag = false;
};

}  // namespace ombrel::io
