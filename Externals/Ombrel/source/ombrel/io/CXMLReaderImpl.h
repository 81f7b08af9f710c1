#pragma once

#include "ombrel/IReferenceCounted.h"

#include <string>
#include <string_view>
#include <vector>

namespace ombrel::io
{

class IReadFile;

enum E_XML_NODE_TYPE
{
    EXNT_NONE = 0,
    EXNT_ELEMENT = 1,
    EXNT_ELEMENT_END = 2,  ///< also follows an empty element
    EXNT_TEXT = 3,
    EXNT_COMMENT = 4,  ///< or any other "<!" construct but CDATA
    EXNT_CDATA = 5,
    EXNT_UNKNOWN = 6,  ///< a "<?" construct
};

enum E_TEXT_FORMAT
{
    ETF_8_BIT = 0,
    ETF_UTF8 = 1,
    ETF_UTF16_BE = 2,
    ETF_UTF16_LE = 3,
    ETF_UTF32_BE = 4,
    ETF_UTF32_LE = 5,
};

/// A pull parser over a document that it loads whole, delivering `char` or `wchar_t` texts. A byte-order mark selects
/// UTF-16 or UTF-32; code units are copied one for one, never transcoded.
///
/// A damaged document is read as far as it goes, and its first fault is logged. The texts returned stay valid until
/// the next `read`.
template <class Char>
class CXMLReaderImpl : public IReferenceCounted
{
public:
    using String = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;

    explicit CXMLReaderImpl(IReadFile& file);
    CXMLReaderImpl(const CXMLReaderImpl&) = delete;
    CXMLReaderImpl& operator=(const CXMLReaderImpl&) = delete;

    /// Moves to the next node; false at the end.
    bool read();
    bool readNextElement();

    /// True once the reader has met an unreadable file, a construct that is cut off, or tags that do not pair up.
    bool hasError() const { return m_hasError; }

    E_XML_NODE_TYPE getNodeType() const { return m_nodeType; }
    const Char* getNodeName() const { return m_nodeName.c_str(); }
    /// The contents of a text, comment or CDATA node.
    const Char* getNodeData() const { return m_nodeName.c_str(); }
    bool isEmptyElement() const { return m_isEmptyElement; }

    /// An absent attribute gives null, or 0 as a number.
    int getAttributeCount() const { return static_cast<int>(m_attributes.size()); }
    const Char* getAttributeName(int index) const;
    const Char* getAttributeValue(int index) const;
    const Char* getAttributeValue(View name) const { return getAttributeValue(findAttribute(name)); }
    const Char* getAttributeValueOrEmpty(View name) const;
    /// The value with its entities still in it; empty when absent.
    View getRawAttributeValue(View name) const;
    float getAttributeValueAsFloat(int index) const;
    float getAttributeValueAsFloat(View name) const { return getAttributeValueAsFloat(findAttribute(name)); }
    /// Integers pass through a float, so they are exact up to 2^24.
    int getAttributeValueAsInt(int index) const;
    int getAttributeValueAsInt(View name) const { return getAttributeValueAsInt(findAttribute(name)); }

    E_TEXT_FORMAT getSourceFormat() const { return m_sourceFormat; }
    E_TEXT_FORMAT getTargetFormat() const { return sizeof(Char) == 1 ? ETF_UTF8 : ETF_UTF32_LE; }

private:
    struct SAttribute
    {
        String name;
        String value;
        View rawValue;
    };

    int findAttribute(View name) const;

    bool parseNode();
    void parseOpeningTag();
    void parseAttribute();
    void parseClosingTag();
    void parseComment();
    void parseCData();
    void closeElement();

    View take(size_t count);
    View takeUntil(std::string_view anyOf);
    View takeThrough(char terminator);
    void reportFault(const char* reason);

    std::string m_fileName;
    String m_text;
    View m_rest;  ///< what is left of `m_text` to parse
    E_TEXT_FORMAT m_sourceFormat = ETF_8_BIT;
    std::vector<View> m_openElements;
    bool m_hasError = false;

    E_XML_NODE_TYPE m_nodeType = EXNT_NONE;
    String m_nodeName;
    bool m_isEmptyElement = false;
    std::vector<SAttribute> m_attributes;
};

extern template class CXMLReaderImpl<char>;
extern template class CXMLReaderImpl<wchar_t>;

/// Both give null for a null file.
boost::intrusive_ptr<CXMLReaderImpl<char>> createXMLReaderChar(IReadFile* file);
boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> createXMLReaderWide(IReadFile* file);

}  // namespace ombrel::io
