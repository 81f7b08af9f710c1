#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Reads and writes the big-endian values of the game's data files, over a buffer in memory.
///
/// A read that would pass the end yields zero or an empty string and marks the stream as failed,
/// so a reader may take a whole record and ask HasFailed() once.
class CBinaryStream
{
public:
    /// An empty stream to write to.
    CBinaryStream() = default;
    /// A stream that owns its bytes and may be written to.
    explicit CBinaryStream(std::vector<uint8_t> bytes);
    /// A read-only stream over bytes that must outlive it; writes have no effect.
    CBinaryStream(const void* data, size_t size);

    /// Loads the string table when the buffer has a "DICT" header, and moves to the first value.
    void BeginRead();
    /// Drops the string table.
    void EndRead();

    int ReadByte();   ///< Signed.
    int ReadShort();  ///< Signed.
    int ReadInt();
    float ReadFloat();
    void ReadBool(bool& out) { out = ReadByte() != 0; }
    void ReadIntTo(int32_t& out) { out = ReadInt(); }
    void ReadUIntTo(uint32_t& out) { out = ReadBigEndian(4); }

    /// Reads a table index, or an inline wide string when there is no table.
    void ReadString(std::string& out);
    /// The entry of a narrow table, valid until EndRead(). Any other string is skipped and reads
    /// as empty.
    const std::string& ReadStringRef();
    void ReadStringRaw(std::string& out);
    void ReadWStringRaw(std::u32string& out);

    /// Reads the length of a list whose elements take at least `elementSize` bytes each. A length
    /// that the rest of the buffer cannot hold fails the stream and reads as 0.
    size_t ReadCount(size_t elementSize = 1);

    /// Reads each field in turn, in the form that its type gives. A vector is a count followed by
    /// its elements; a record reads itself through its `Load`.
    template <class... Fields>
    void Read(Fields&... fields)
    {
        (ReadField(fields), ...);
    }

    void WriteByte(int value);
    void WriteInt(int value);
    void WriteString(std::string_view text);
    void WriteWStringRaw(std::u32string_view text);

    /// The text's index in the narrow table, to which it is added when new; -1 for no text.
    int AddStringToDictionary(std::string_view text);
    int AddWStringToDictionary(std::u32string_view text);

    std::span<const uint8_t> GetBytes() const { return m_readOnly ? m_borrowed : m_owned; }
    size_t GetSize() const { return GetBytes().size(); }
    size_t GetPosition() const { return m_position; }
    size_t GetRemaining() const { return GetSize() - m_position; }
    /// A position past the end fails the stream.
    void SetPosition(size_t position);

    bool HasFailed() const { return m_failed; }

private:
    /// The next `count` bytes, or none when fewer remain.
    std::span<const uint8_t> Take(size_t count);
    std::span<const uint8_t> TakeSized();
    uint32_t ReadBigEndian(size_t width);
    void Put(uint8_t byte);
    void Fail();

    void ReadField(bool& field) { ReadBool(field); }
    void ReadField(uint8_t& field) { field = static_cast<uint8_t>(ReadByte()); }
    void ReadField(int& field) { field = ReadInt(); }
    void ReadField(float& field) { field = ReadFloat(); }
    void ReadField(std::string& field) { ReadString(field); }

    template <class T>
    void ReadField(std::vector<T>& list)
    {
        list.resize(ReadCount());
        for (T& element : list)
            ReadField(element);
    }

    template <class T>
    void ReadField(T& field)
    {
        if constexpr (std::is_enum_v<T>)
        {
            field = static_cast<T>(ReadInt());
        }
        else if constexpr (requires { field.Load(*this); })
        {
            field.Load(*this);
        }
        else if constexpr (requires { field.size(); })
        {
            for (auto& element : field)
                ReadField(element);
        }
        else
        {
            auto& [x, y, z] = field;
            Read(x, y, z);
        }
    }

    std::vector<uint8_t> m_owned;
    std::span<const uint8_t> m_borrowed;
    size_t m_position = 0;
    std::vector<std::string> m_narrowDictionary;
    std::vector<std::u32string> m_wideDictionary;
    bool m_readOnly = false;
    bool m_dictionaryMode = false;
    bool m_wideTable = true;
    bool m_failed = false;
};
