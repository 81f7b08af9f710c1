#include "ombrel/io/CAttributesXMLWriter.h"

#include "ombrel/core/Text.h"
#include "ombrel/io/IAttributes.h"

namespace ombrel::io
{

CAttributesXMLWriter::CAttributesXMLWriter(boost::intrusive_ptr<CXMLWriter> writer, bool headerFirst,
                                           const wchar_t* elementName)
    : m_writer(std::move(writer)), m_headerFirst(headerFirst), m_elementName(elementName ? elementName : L"attributes")
{
}

bool CAttributesXMLWriter::write(IAttributes* attributes)
{
    if (m_headerFirst)
        m_writer->writeHeader();
    m_writer->writeElement(m_elementName.c_str(), false);
    m_writer->writeLineBreak();
    writeContext(*attributes);
    m_writer->writeClosingTag(m_elementName.c_str());
    m_writer->writeLineBreak();
    return !m_writer->hasError();
}

void CAttributesXMLWriter::writeContext(IAttributes& attributes)
{
    const std::wstring name = core::widen(attributes.getContextName());
    if (!name.empty())
    {
        m_writer->writeElement(L"group", false, {{L"name", name.c_str()}});
        m_writer->writeLineBreak();
    }

    for (int i = 0; i < attributes.getAttributeCount(); ++i)
    {
        writeAttribute(attributes, i);
        m_writer->writeLineBreak();
    }
    for (int i = 0; i < attributes.getContextCount(); ++i)
    {
        attributes.pushContextAt(i);
        writeContext(attributes);
        attributes.popContext();
    }

    if (!name.empty())
    {
        m_writer->writeClosingTag(L"group");
        m_writer->writeLineBreak();
    }
}

void CAttributesXMLWriter::writeAttribute(const IAttributes& attributes, int index)
{
    std::vector<std::wstring> names{L"name"};
    std::vector<std::wstring> values{core::widen(attributes.getAttributeName(index))};
    const auto add = [&](std::wstring name, std::wstring value) {
        names.push_back(std::move(name));
        values.push_back(std::move(value));
    };

    if (attributes.getAttributeType(index) == EAT_STRINGW_ARRAY)
    {
        const std::vector<std::wstring> strings = attributes.getStringWArray(index);
        add(L"count", std::to_wstring(strings.size()));
        for (size_t i = 0; i < strings.size(); ++i)
            add(L"value" + std::to_wstring(i), strings[i]);
    }
    else
    {
        add(L"value", attributes.getStringW(index));
    }
    m_writer->writeElement(attributes.getAttributeTypeString(index), true, names, values);
}

}  // namespace ombrel::io
