#pragma once

#include <cstdint>

namespace swfplayer
{

constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr int kMaxUtf8Bytes = 6;

/// Decodes one character of zero-terminated text and moves the cursor past it. At the end it gives 0 and the cursor
/// stays on the terminator. A malformed sequence gives the replacement character.
uint32_t utf8DecodeNext(const char*& cursor);

/// Writes up to `kMaxUtf8Bytes` at `buffer[index]`, without a terminator, and advances the index.
void utf8Encode(char* buffer, int& index, uint32_t codePoint);

/// The number of characters that start within the first `byteCount` bytes.
int utf8Length(const char* bytes, int byteCount);

/// The position `count` characters further, or the terminator.
const char* utf8Advance(const char* cursor, int count);

}  // namespace swfplayer
