#pragma once

#include "ombrel/io/CXMLReaderImpl.h"

#include <string>

namespace ombrel::io
{

class IAttributes;

/// Fills an attribute container from the element that CAttributesXMLWriter writes, and leaves the XML reader on
/// that element's end. Lights and user pointers come back null: no text can stand for them.
class CAttributesXMLReader
{
public:
    /// With `startsAtElement` the reader must already stand on the element. A null name means "attributes".
    explicit CAttributesXMLReader(boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> reader, bool startsAtElement = false,
                                  const wchar_t* elementName = nullptr);

    /// Empties the container first. False when the reader stands on another element, or the document is damaged or
    /// ends too early; the container then holds what was read.
    bool read(IAttributes* attributes);

private:
    void readElement(IAttributes& attributes) const;
    std::vector<std::wstring> readStringList() const;

    boost::intrusive_ptr<CXMLReaderImpl<wchar_t>> m_reader;
    bool m_startsAtElement = false;
    std::wstring m_elementName;
};

}  // namespace ombrel::io
