#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ombrel::core
{
class ByteReader;
}

/// One of the thirteen groups of texts of a language: a block of zero-terminated texts and where
/// each begins.
class StringPack
{
public:
    /// Reads the pack's record. A pack whose text block has size 0 has no
    /// record. False when the record is cut short or points outside its block.
    bool Read(ombrel::core::ByteReader& reader, size_t textSize);

    bool IsLoaded() const { return !m_text.empty(); }
    int GetCount() const { return static_cast<int>(m_offsets.size()); }
    /// `entry` is below GetCount().
    const char* GetText(int entry) const { return m_text.data() + m_offsets[entry]; }

private:
    std::vector<uint16_t> m_offsets;
    std::vector<char> m_text;
};
