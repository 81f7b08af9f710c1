#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace dravo
{

inline void* Memset(void* destination, int value, size_t size)
{
    return std::memset(destination, value, size);
}

/// The ranges must not overlap.
inline void* Memcpy(void* destination, const void* source, size_t size)
{
    return std::memcpy(destination, source, size);
}

/// Copies as much as fits, with a terminator. Answers 0, or `ERANGE` when the text was cut.
int Strcpy_s(char* destination, size_t size, std::string_view source);

/// -1, 0 or 1, with the ASCII letters folded to upper case.
int Stricmp(std::string_view a, std::string_view b);

/// Lower-cases the ASCII letters from `first` to `last` inclusive; -1 is the end.
void ToLower(std::string& text, int first = 0, int last = -1);

}  // namespace dravo
