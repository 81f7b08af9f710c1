/*
 * Reads and writes numbers and strings at one position, over bytes that are either owned or
 * borrowed and read-only. Numbers and strings are cut out by Take(), which checks what is left;
 * writing ends in Put(). A failure sets a flag and moves to the end, so a caller can read a whole
 * record and check once. BeginRead() finds out whether strings stand in place or are indices into
 * a dictionary, so it comes before reading strings from a file that may have one.
 */
#include "Data/CBinaryStream.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace
{

constexpr std::string_view kDictionaryMagic = "DICT";
// Four bytes of magic, four of table offset and one for the wide flag.
constexpr size_t kDictionaryHeaderSize = 9;
constexpr size_t kWideCharSize = 4;
constexpr size_t kLengthSize = 4;

// Keeps the low byte of each character, which undoes Widen(): 0xE9 becomes 0xFFFFFFE9 there and
// 0xE9 again here.
std::string Narrow(std::u32string_view text)
{
    std::string narrow(text.size(), '\0');
    std::ranges::transform(text, narrow.begin(), [](char32_t c) { return static_cast<char>(c); });
    return narrow;
}

/// Bytes above 0x7F are sign-extended, as the files store them.
std::u32string Widen(std::string_view text)
{
    std::u32string wide(text.size(), U'\0');
    std::ranges::transform(text, wide.begin(), [](char c) { return static_cast<char32_t>(static_cast<int8_t>(c)); });
    return wide;
}

template <class String>
const String& EntryOrEmpty(const std::vector<String>& dictionary, int index)
{
    // Static, so that ReadStringRef() can return a reference to it. Index -1, which Intern() gives
    // for an empty text, ends up here.
    static const String empty;
    return index >= 0 && index < std::ssize(dictionary) ? dictionary[index] : empty;
}

template <class String, class View>
int Intern(std::vector<String>& dictionary, View text)
{
    if (text.empty() || text.front() == 0)
        return -1;
    // For a new text the search gives the dictionary's size, which is also the index it is about
    // to get: the fourth text gets 3.
    const auto index = std::find(dictionary.begin(), dictionary.end(), text) - dictionary.begin();
    if (index == std::ssize(dictionary))
        dictionary.emplace_back(text);
    return static_cast<int>(index);
}

}  // namespace

CBinaryStream::CBinaryStream(std::vector<uint8_t> bytes) : m_owned(std::move(bytes)) {}

// The bytes are not copied and must outlive the stream.
CBinaryStream::CBinaryStream(const void* data, size_t size)
    : m_borrowed(static_cast<const uint8_t*>(data), size), m_readOnly(true)
{
}

void CBinaryStream::BeginRead()
{
    EndRead();
    m_position = 0;
    // Without the magic the position stays at 0 and strings are read in place.
    if (GetSize() < kDictionaryMagic.size() ||
        !std::ranges::equal(GetBytes().first(kDictionaryMagic.size()), kDictionaryMagic))
        return;

    m_dictionaryMode = true;
    m_position = kDictionaryMagic.size();
    const uint32_t tableOffset = ReadBigEndian(4);
    ReadBool(m_wideTable);

    SetPosition(tableOffset);
    const int count = ReadInt();
    // A count that is too high stops at the first string that does not fit.
    for (int i = 0; i < count && !m_failed; ++i)
    {
        if (m_wideTable)
            ReadWStringRaw(m_wideDictionary.emplace_back());
        else
            ReadStringRaw(m_narrowDictionary.emplace_back());
    }
    // The content starts right after the header, wherever the table lies. After a failure the
    // position stays at the end.
    if (!m_failed)
        m_position = kDictionaryHeaderSize;
}

void CBinaryStream::EndRead()
{
    m_narrowDictionary.clear();
    m_wideDictionary.clear();
    m_dictionaryMode = false;
}

int CBinaryStream::ReadByte()
{
    // The cast restores the sign: byte 0xFF gives -1.
    return static_cast<int8_t>(ReadBigEndian(1));
}

int CBinaryStream::ReadShort()
{
    return static_cast<int16_t>(ReadBigEndian(2));
}

int CBinaryStream::ReadInt()
{
    return static_cast<int32_t>(ReadBigEndian(4));
}

float CBinaryStream::ReadFloat()
{
    return std::bit_cast<float>(ReadBigEndian(4));
}

void CBinaryStream::ReadString(std::string& out)
{
    if (!m_dictionaryMode)
    {
        std::u32string wide;
        ReadWStringRaw(wide);
        out = Narrow(wide);
    }
    else if (m_wideTable)
    {
        out = Narrow(EntryOrEmpty(m_wideDictionary, ReadInt()));
    }
    else
    {
        out = EntryOrEmpty(m_narrowDictionary, ReadInt());
    }
}

const std::string& CBinaryStream::ReadStringRef()
{
    int index = -1;
    // Outside dictionary mode there is no stored string to refer to, so the text is skipped and an
    // empty one returned. A reference into the dictionary is lost when BeginRead() or EndRead()
    // clears it.
    if (m_dictionaryMode)
        index = ReadInt();
    else
        TakeSized();
    return EntryOrEmpty(m_narrowDictionary, index);
}

void CBinaryStream::ReadStringRaw(std::string& out)
{
    const auto bytes = TakeSized();
    out.assign(bytes.begin(), bytes.end());
}

void CBinaryStream::ReadWStringRaw(std::u32string& out)
{
    const auto bytes = TakeSized();
    // The stored length counts bytes. Of 10 bytes, 8 make two characters and the last two are
    // passed over.
    out.assign(bytes.size() / kWideCharSize, U'\0');
    // Unlike the numbers, characters are stored least significant byte first.
    for (size_t i = 0; i < out.size() * kWideCharSize; ++i)
        out[i / kWideCharSize] |= char32_t{bytes[i]} << (8 * (i % kWideCharSize));
}

size_t CBinaryStream::ReadCount(size_t elementSize)
{
    const int count = ReadInt();
    // Dividing avoids an overflowing product: with 100 bytes left and elements of 16, at most 6
    // are accepted. The element size must not be zero.
    if (count >= 0 && static_cast<size_t>(count) <= GetRemaining() / elementSize)
        return static_cast<size_t>(count);
    Fail();
    return 0;
}

void CBinaryStream::WriteByte(int value)
{
    Put(static_cast<uint8_t>(value));
}

void CBinaryStream::WriteInt(int value)
{
    // Most significant byte first, as ReadBigEndian() expects: 258 is written as 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        Put(static_cast<uint8_t>(value >> shift));
}

void CBinaryStream::WriteString(std::string_view text)
{
    // Put() would drop the bytes anyway, but the dictionary would still grow.
    if (m_readOnly)
        return;
    if (!m_dictionaryMode)
        WriteWStringRaw(Widen(text));
    else
        WriteInt(m_wideTable ? AddWStringToDictionary(Widen(text)) : AddStringToDictionary(text));
}

void CBinaryStream::WriteWStringRaw(std::u32string_view text)
{
    WriteInt(static_cast<int>(text.size() * kWideCharSize));
    for (const char32_t character : text)
    {
        for (size_t i = 0; i < kWideCharSize; ++i)
            Put(static_cast<uint8_t>(character >> (8 * i)));
    }
}

int CBinaryStream::AddStringToDictionary(std::string_view text)
{
    return Intern(m_narrowDictionary, text);
}

int CBinaryStream::AddWStringToDictionary(std::u32string_view text)
{
    return Intern(m_wideDictionary, text);
}

void CBinaryStream::SetPosition(size_t position)
{
    // The size itself is allowed: it is the end, where writing appends.
    if (position <= GetSize())
        m_position = position;
    else
        Fail();
}

std::span<const uint8_t> CBinaryStream::Take(size_t count)
{
    if (count > GetRemaining())
    {
        Fail();
        return {};
    }
    // Returns the bytes from the old position while moving past them.
    return GetBytes().subspan(std::exchange(m_position, m_position + count), count);
}

std::span<const uint8_t> CBinaryStream::TakeSized()
{
    const auto length = static_cast<int32_t>(ReadBigEndian(kLengthSize));
    // A negative length counts as zero and gives an empty result without a failure.
    return Take(static_cast<size_t>(std::max(length, 0)));
}

uint32_t CBinaryStream::ReadBigEndian(size_t width)
{
    uint32_t value = 0;
    // When too few bytes are left, the span is empty and the value stays 0.
    for (const uint8_t byte : Take(width))
        value = value << 8 | byte;
    return value;
}

void CBinaryStream::Put(uint8_t byte)
{
    if (m_readOnly)
        return;
    // Appends at the end and overwrites before it, so a caller can go back with SetPosition() and
    // replace a value already written.
    if (m_position == m_owned.size())
        m_owned.push_back(byte);
    else
        m_owned[m_position] = byte;
    ++m_position;
}

void CBinaryStream::Fail()
{
    m_failed = true;
    // With nothing left, later reads of one byte or more fail as well.
    m_position = GetSize();
}
