#pragma once

#include "ombrel/io/CXMLWriter.h"

#include <string>

namespace ombrel::io
{

class IAttributes;

/// Writes the current context of an attribute container, and all below it, as one element:
///
///     <attributes>
///         <int name="Id" value="3" />
///         <group name="child">
///             <stringwarray name="Tags" count="2" value0="a" value1="b" />
///         </group>
///     </attributes>
class CAttributesXMLWriter
{
public:
    /// With `headerFirst` the element starts a document. A null name means "attributes".
    explicit CAttributesXMLWriter(boost::intrusive_ptr<CXMLWriter> writer, bool headerFirst = false,
                                  const wchar_t* elementName = nullptr);

    /// False when the file did not take everything. The container's current context is the same afterwards.
    bool write(IAttributes* attributes);

private:
    void writeContext(IAttributes& attributes);
    void writeAttribute(const IAttributes& attributes, int index);

    boost::intrusive_ptr<CXMLWriter> m_writer;
    bool m_headerFirst = false;
    std::wstring m_elementName;
};

}  // namespace ombrel::io
