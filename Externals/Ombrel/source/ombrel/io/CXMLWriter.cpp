#include "ombrel/io/CXMLWriter.h"

#include "ombrel/Log.h"
#include "ombrel/io/XMLEntities.h"

#include <algorithm>
#include <vector>

namespace ombrel::io
{
namespace
{

static_assert(sizeof(wchar_t) == 4, "characters are written as they lie in memory");

std::wstring escape(std::wstring_view text)
{
    std::wstring escaped;
    for (const wchar_t c : text)
    {
        const auto entity = std::find_if(std::begin(kXMLEntities), std::end(kXMLEntities),
                                         [c](const SXMLEntity& candidate) { return candidate.character == c; });
        if (entity == std::end(kXMLEntities) || c == L'\'')
            escaped += c;
        else
            escaped.append(entity->text.begin(), entity->text.end());
    }
    return escaped;
}

}  // namespace

void CXMLWriter::writeHeader()
{
    put(L"\uFEFF<?xml version=\"1.0\"?>");
    writeLineBreak();
    m_textWrittenLast = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, std::initializer_list<SAttribute> attributes)
{
    writeOpeningTag(name, empty, attributes);
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, std::span<const std::wstring> names,
                              std::span<const std::wstring> values)
{
    std::vector<SAttribute> attributes;
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
        attributes.push_back({names[i].c_str(), values[i].c_str()});
    writeOpeningTag(name, empty, attributes);
}

void CXMLWriter::writeOpeningTag(const wchar_t* name, bool empty, std::span<const SAttribute> attributes)
{
    if (!name)
        return;

    writeIndentation();
    put(L"<");
    put(name);
    for (const SAttribute& attribute : attributes)
    {
        if (!attribute.name || !attribute.value)
            continue;
        put(L" ");
        put(attribute.name);
        put(L"=\"");
        writeText(attribute.value);
        put(L"\"");
    }
    put(empty ? L" />" : L">");
    if (!empty)
        ++m_depth;
    m_textWrittenLast = false;
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
    if (!name)
        return;

    --m_depth;
    if (!m_textWrittenLast)
        writeIndentation();
    put(L"</");
    put(name);
    put(L">");
    if (m_file)
        m_file->flush();
    m_textWrittenLast = false;
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
    if (!comment)
        return;
    put(L"<!--");
    writeText(comment);
    put(L"-->");
}

void CXMLWriter::writeText(const wchar_t* text)
{
    if (!text)
        return;
    put(escape(text));
    m_textWrittenLast = true;
}

void CXMLWriter::writeLineBreak()
{
    put(L"\r");
}

void CXMLWriter::writeIndentation()
{
    for (int level = 0; level < m_depth; ++level)
        put(L"\t");
}

void CXMLWriter::put(std::wstring_view text)
{
    if (hasError() || m_file->writeExactly(text.data(), text.size() * sizeof(wchar_t)))
        return;
    m_writeFailed = true;
    logWithHint("Cannot write XML file", m_file->getFileName(), ELL_ERROR);
}

}  // namespace ombrel::io
