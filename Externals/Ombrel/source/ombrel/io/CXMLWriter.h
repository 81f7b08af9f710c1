#pragma once

#include "ombrel/io/IWriteFile.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace ombrel::io
{

/// Streams XML as UTF-32 little-endian, indenting tags with tabs. Line breaks are the caller's business.
/// An operation given a null text does nothing.
class CXMLWriter : public IReferenceCounted
{
public:
    /// An XML attribute; it is left out when either text is null.
    struct SAttribute
    {
        const wchar_t* name = nullptr;
        const wchar_t* value = nullptr;
    };

    explicit CXMLWriter(boost::intrusive_ptr<IWriteFile> file) : m_file(std::move(file)) {}

    /// True without a file, and after a write has fallen short; that is logged, and nothing more is written.
    bool hasError() const { return !m_file || m_writeFailed; }

    /// The byte-order mark, the XML declaration and a line break.
    void writeHeader();
    void writeElement(const wchar_t* name, bool empty, std::initializer_list<SAttribute> attributes = {});
    /// Pairs up names and values for as long as both lists last.
    void writeElement(const wchar_t* name, bool empty, std::span<const std::wstring> names,
                      std::span<const std::wstring> values);
    void writeClosingTag(const wchar_t* name);
    void writeComment(const wchar_t* comment);
    void writeText(const wchar_t* text);
    /// A single carriage return.
    void writeLineBreak();

private:
    void writeOpeningTag(const wchar_t* name, bool empty, std::span<const SAttribute> attributes);
    void writeIndentation();
    void put(std::wstring_view text);

    boost::intrusive_ptr<IWriteFile> m_file;
    int m_depth = 0;  ///< open elements
    bool m_textWrittenLast = false;
    bool m_writeFailed = false;
};

}  // namespace ombrel::io
