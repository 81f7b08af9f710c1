#include "ombrel/io/CAttributesXMLReader.h"

#include "ombrel/core/Text.h"
#include "ombrel/io/IAttributes.h"
#include "ombrel/io/XMLEntities.h"

#include <algorithm>

namespace ombrel::io
{
namespace
{

constexpr std::wstring_view kGroupElement = L"group";

/// What string values may use besides the XML reader's own entities.
constexpr SXMLEntity kStringEntities[] = {{"&#38;", '&'}, {"&#47;", '/'}};

/// A string list may omit empty strings, but a count that lies further beyond the values present is cut down.
constexpr int kMaxOmittedStrings = 1024;

}  // namespace

CAttributesXMLReader::CAttributesXMLReader(boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> reader, bool startsAtElement,
                                           const wchar_t* elementName)
    : m_reader(std::move(reader)), m_startsAtElement(startsAtElement),
      m_elementName(elementName ? elementName : L"attributes")
{
}

bool CAttributesXMLReader::read(IAttributes* attributes)
{
    attributes->clear();
    if (!m_reader || (m_startsAtElement && m_reader->getNodeName() != m_elementName))
        return false;

    while (m_reader->read())
    {
        if (m_reader->getNodeType() == EXNT_ELEMENT)
            readElement(*attributes);
        else if (m_reader->getNodeType() != EXNT_ELEMENT_END)
            continue;
        else if (m_reader->getNodeName() == m_elementName)
            return !m_reader->hasError();
        else if (m_reader->getNodeName() == kGroupElement)
            attributes->popContext();
    }
    return false;
}

void CAttributesXMLReader::readElement(IAttributes& attributes) const
{
    const std::string name = core::narrow(m_reader->getAttributeValueOrEmpty(L"name"));
    if (m_reader->getNodeName() == kGroupElement)
    {
        attributes.pushContext(name);
        return;
    }

    switch (const E_ATTRIBUTE_TYPE type = findAttributeType(m_reader->getNodeName()))
    {
    case EAT_STRING:
        attributes.addStringW(name,
                              decodeXMLEntities(m_reader->getRawAttributeValue(L"value"), kStringEntities).c_str());
        break;
    case EAT_STRINGW_ARRAY: attributes.addStringWArray(name, readStringList()); break;
    case EAT_USER_POINTER:
        attributes.addUserPointer(name, nullptr);  // a file never gets to choose an address
        break;
    default: attributes.addFromText(type, name, m_reader->getAttributeValue(L"value")); break;
    }
}

std::vector<std::wstring> CAttributesXMLReader::readStringList() const
{
    const int count =
        std::min(m_reader->getAttributeValueAsInt(L"count"), m_reader->getAttributeCount() + kMaxOmittedStrings);
    std::vector<std::wstring> strings;
    for (int i = 0; i < count; ++i)
        strings.emplace_back(m_reader->getAttributeValueOrEmpty(L"value" + core::intToWString(i)));
    return strings;
}

}  // namespace ombrel::io
