#pragma once

#include "swfplayer/core/memory/BlockAllocator.h"
#include "swfplayer/core/strings/StringHash.h"

namespace swfplayer
{

/// Keeps one permanent copy of each text that it is given. Letter case counts.
class PermanentStringTable
{
public:
    ~PermanentStringTable() { clear(); }

    const String& intern(const String& text);

    /// Every string that the table handed out becomes invalid.
    void clear();

private:
    String* makePermanentCopy(const String& text);

    BlockAllocator m_blocks;
    StringHash<String*> m_strings;
};

}  // namespace swfplayer
