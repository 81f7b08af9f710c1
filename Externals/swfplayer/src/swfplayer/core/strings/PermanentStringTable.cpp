/*
 * Interns texts as strings that live in block storage until `clear`.
 */
#include "swfplayer/core/strings/PermanentStringTable.h"

namespace swfplayer
{

const String& PermanentStringTable::intern(const String& text)
{
    if (String** known = m_strings.get(text))
        return **known;
    String* copy = makePermanentCopy(text);
    // Filed under the copy, since the caller's text may not last.
    return *m_strings.add(*copy, copy);
}

void PermanentStringTable::clear()
{
    // The strings are destroyed one by one before the blocks beneath them are released.
    for (const auto& entry : m_strings)
        std::destroy_at(entry.value);
    m_strings.clear();
    m_blocks.clear();
}

String* PermanentStringTable::makePermanentCopy(const String& text)
{
    String* copy = m_blocks.create<String>(text);
    copy->m_permanent = true;
    return copy;
}

}  // namespace swfplayer
