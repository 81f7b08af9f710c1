#pragma once

#include "swfplayer/core/memory/Array.h"
#include "swfplayer/core/memory/Heap.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace swfplayer
{

/// The player's text: UTF-8 bytes with a cached hash that ignores letter case. Short texts allocate nothing.
///
/// A permanent string belongs to a `PermanentStringTable` and lives as long as that, so values and tables keep a bare
/// pointer to it. A copy is never permanent.
class String : public HeapObject
{
public:
    String() = default;

    /// Null is the empty text.
    String(const char* text) : m_text(text ? text : "") {}
    explicit String(std::string_view text) : m_text(text) {}
    String(const String& other) : m_text(other.m_text), m_hash(other.m_hash) {}
    String(String&& other) noexcept;
    String& operator=(const String& other) { return assign(other); }
    String& operator=(String&& other) noexcept;
    String& assign(const String& other);

    [[gnu::format(printf, 1, 2)]] static String format(const char* format, ...);

    /// Encodes each unit on its own: surrogate pairs are not combined.
    static String fromUTF16(std::u16string_view units);

    /// A permanent empty string.
    static const String& emptyString();

    const char* c_str() const { return m_text.c_str(); }
    std::string_view view() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    bool isPermanent() const { return m_permanent; }

    /// In bytes.
    int length() const { return static_cast<int>(m_text.size()); }
    int characterCount() const;

    /// 23 bits, the same for texts that differ only in the case of ASCII letters.
    uint32_t hash() const { return m_hash != kNoHash ? m_hash : m_hash = computeHash(); }

    /// In bytes; new ones are zero.
    void resize(int length);
    String& append(std::string_view text);

    /// Code point 0 appends nothing.
    void appendCodepoint(uint32_t codePoint);

    /// The code point of a character; 0 past the end.
    uint32_t utf8CharAt(int index) const;

    /// The characters from `start` up to but not including `end`.
    String substr(int start, int end) const;

    /// The pieces between separators, empty ones included.
    Array<String> split(char separator) const;

    /// The low 16 bits of each character.
    std::u16string toUTF16() const;
    std::wstring toWideString() const;

    /// Only ASCII letters change.
    String toLowercase() const;
    String toUppercase() const;

    bool equalsNoCase(const String& other) const;
    bool operator==(const String& other) const { return this == &other || m_text == other.m_text; }
    bool operator==(const char* text) const { return m_text == text; }

private:
    friend class PermanentStringTable;

    static constexpr uint32_t kNoHash = 0x7FFFFF;

    uint32_t computeHash() const;

    std::string m_text;
    mutable uint32_t m_hash = kNoHash;
    bool m_permanent = false;
};

/// Negative, zero or positive, ignoring the case of ASCII letters.
int stricmp(const char* a, const char* b);

/// Copies a text with its terminator and returns 0. When it does not fit, leaves the empty text and returns 34.
int copyString(char* destination, size_t size, const char* source);

/// Copies at most `count` bytes, terminates them if there is room and returns 0; 1 when `count` exceeds `size`.
int copyStringN(char* destination, size_t size, const char* source, size_t count);

/// True only when the whole text is a number.
bool stringToNumber(const char* text, double& number);

/// True only when the whole text is a decimal integer. It saturates at the limits of 32 bits.
bool parseInteger(const char* text, int32_t& number);

/// The file name alone when it is absolute; otherwise the two joined, with nothing between them.
String makeFullPath(const char* directory, const char* fileName);

}  // namespace swfplayer
