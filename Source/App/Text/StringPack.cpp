/*
 * Parses one pack's record: a 16-bit count, that many 16-bit offsets, and the text block they
 * point into. The offsets are checked before anything is stored, so a failed read leaves the pack
 * empty.
 */
#include "App/Text/StringPack.h"

#include "ombrel/core/ByteReader.h"

#include <algorithm>

bool StringPack::Read(ombrel::core::ByteReader& reader, size_t textSize)
{
    *this = {};
    if (textSize == 0)
        return true;

    std::vector<uint16_t> offsets(reader.readU16());
    reader.readArray(std::span(offsets));
    const auto text = reader.readBytes(textSize);
    if (!reader.ok() || std::ranges::any_of(offsets, [&](size_t offset) { return offset >= textSize; }))
        return false;

    // A record without offsets reads successfully but leaves the pack unloaded.
    if (!offsets.empty())
    {
        m_offsets = std::move(offsets);
        m_text.assign(text.begin(), text.end());
        m_text.push_back('\0');  // Ends the last text even when the file does not.
    }
    return true;
}
