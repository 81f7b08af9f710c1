#pragma once

#include <cstdarg>
#include <cstddef>

namespace dravo
{

/// A `vsnprintf` that ignores the locale, prints every floating conversion as fixed-point with at most 9 fraction
/// digits, rounds halves up and shows a null string as "<NULL>". Answers the length of the full result; `out` may be
/// null.
int VFormat(char* out, size_t size, const char* format, va_list arguments);

/// Also cuts the result at `limit` characters. Answers the length of what `out` holds.
int VFormatTruncated(char* out, size_t size, size_t limit, const char* format, va_list arguments);

template <size_t N>
[[gnu::format(printf, 2, 3)]] int Sprintf_s(char (&out)[N], const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = VFormat(out, N, format, arguments);
    va_end(arguments);
    return length;
}

}  // namespace dravo
