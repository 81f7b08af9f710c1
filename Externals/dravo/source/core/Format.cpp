/*
 * Formats text in the manner of printf, with its own rules for numbers, without allocating memory.
 * Run copies plain characters and turns each specification into a Conversion, which selects the
 * argument to read and the function that prints it. Numbers and strings meet in PutField, which
 * pads them, and output ends in the single-character Put, which drops what does not fit but still
 * counts it. Arguments are consumed in format order, so parsing and conversion must not be
 * reordered.
 */
#include "dravo/core/Format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace dravo
{
namespace
{

constexpr int kDefaultFractionDigits = 6;
// Nine digits keep the power of ten and the scaled fraction well within 64 bits.
constexpr int kMaxFractionDigits = 9;

enum class Length
{
    Default,
    Short,
    Long,  ///< 64 bits
    LongDouble,
};

struct Conversion
{
    bool leftJustify = false;
    bool zeroFill = false;
    std::string_view positiveSign;
    int width = 0;
    int precision = -1;  ///< negative when not given
    Length length = Length::Default;
};

class Formatter
{
public:
    // A null buffer counts as size 0, so the formatter only measures. The argument list is copied,
    // which leaves the caller's own list where it was.
    Formatter(char* out, size_t size, const char* format, va_list arguments)
        : m_out(out), m_size(out ? size : 0), m_format(format)
    {
        va_copy(m_arguments, arguments);
    }
    ~Formatter() { va_end(m_arguments); }

    int Run()
    {
        while (const char c = Take())
        {
            if (c == '%')
                Convert(ParseConversion());
            else
                Put(c);
        }
        // With size 4 and a result of 10 characters, three are stored and the terminator goes to
        // index 3.
        if (m_size != 0)
            m_out[std::min(m_length, m_size - 1)] = '\0';
        return static_cast<int>(m_length);
    }

private:
    /// Never moves past the terminator.
    char Take() { return *m_format ? *m_format++ : '\0'; }

    bool Accept(char c) { return *m_format == c && Take(); }

    int ParseNumber()
    {
        if (Accept('*'))
            return va_arg(m_arguments, int);
        int value = 0;
        // Without digits the value stays 0, so "%.f" means precision 0. A number too large for int
        // is skipped and also counts as 0.
        m_format = std::from_chars(m_format, m_format + std::strspn(m_format, "0123456789"), value).ptr;
        return value;
    }

    Length ParseLength()
    {
        Length length = Length::Default;
        // Letters may repeat and the last one decides, so "ll" ends as "l" does.
        for (;;)
        {
            if (Accept('h'))
                length = Length::Short;
            else if (Accept('l') || Accept('z'))
                length = Length::Long;
            else if (Accept('L'))
                length = Length::LongDouble;
            else
                return length;
        }
    }

    Conversion ParseConversion()
    {
        // Flags may come in any order; '#' is accepted and has no effect.
        const std::string_view flags(m_format, std::strspn(m_format, "-+ #0"));
        const auto has = [&](char flag) { return flags.find(flag) != flags.npos; };
        m_format += flags.size();

        Conversion conversion;
        const int width = ParseNumber();
        conversion.width = std::abs(width);
        // A negative width can come from '*': -5 means width 5, left-justified. Left justification
        // also switches zero filling off.
        conversion.leftJustify = has('-') || width < 0;
        conversion.zeroFill = has('0') && !conversion.leftJustify;
        conversion.positiveSign = has('+') ? "+" : has(' ') ? " " : "";
        if (Accept('.'))
            conversion.precision = ParseNumber();
        conversion.length = ParseLength();
        return conversion;
    }

    // An unknown letter prints nothing and consumes no argument. A '%' at the end of the format
    // lands there too, and Run then stops at the terminator.
    void Convert(const Conversion& conversion)
    {
        switch (const char kind = Take())
        {
        case '%': Put('%'); break;
        case 'd':
        case 'i': PutSigned(conversion); break;
        case 'u': PutInteger(conversion, "", NextUnsigned(conversion), 10); break;
        case 'o': PutInteger(conversion, "", NextUnsigned(conversion), 8); break;
        case 'x':
        case 'X': PutInteger(conversion, "", NextUnsigned(conversion), 16, kind == 'X'); break;
        case 'p': PutInteger(conversion, "", reinterpret_cast<uintptr_t>(va_arg(m_arguments, void*)), 16); break;
        case 'c': Put(static_cast<char>(va_arg(m_arguments, int))); break;
        case 's': PutString(conversion); break;
        case 'n': StoreCount(conversion); break;
        // These kinds all print in fixed notation: 1000.0 gives "1000.000000" under %e as well.
        case 'e':
        case 'f':
        case 'g':
        case 'E':
        case 'G': PutFixedPoint(conversion); break;
        case 'w': Take(); break;
        default: break;
        }
    }

    uint64_t NextUnsigned(const Conversion& conversion)
    {
        if (conversion.length == Length::Long)
            return va_arg(m_arguments, uint64_t);
        const unsigned value = va_arg(m_arguments, unsigned);
        // A short arrives promoted to int, so only its low 16 bits count: 0x12345 becomes 0x2345.
        return conversion.length == Length::Short ? static_cast<uint16_t>(value) : value;
    }

    void PutSigned(const Conversion& conversion)
    {
        const uint64_t bits = NextUnsigned(conversion);
        // The cast to the argument's own width restores the sign: the bits 0xFFFFFFFF are -1 as
        // int32_t but would be 4294967295 if widened directly.
        const int64_t value = conversion.length == Length::Long    ? static_cast<int64_t>(bits)
                              : conversion.length == Length::Short ? static_cast<int16_t>(bits)
                                                                   : static_cast<int32_t>(bits);
        // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating
        // it would overflow.
        const auto magnitude = static_cast<uint64_t>(value);
        PutInteger(conversion, value < 0 ? "-" : conversion.positiveSign, value < 0 ? -magnitude : magnitude, 10);
    }

    void PutInteger(const Conversion& conversion, std::string_view sign, uint64_t value, int base, bool upper = false)
    {
        // The longest case is a 64-bit value in octal, with 22 digits.
        char digits[24];
        char* end = std::to_chars(digits, std::end(digits), value, base).ptr;
        if (upper)
            std::transform(digits, end, digits, [](char c) -> char { return c >= 'a' ? c - 'a' + 'A' : c; });
        // Precision is the least number of digits: "%.5d" with 42 asks for 5 - 2 = 3 zeros and
        // gives 00042. Without a precision the difference is negative, which PutField takes as
        // none.
        PutField(conversion, sign, conversion.precision - static_cast<int>(end - digits), {digits, end});
    }

    void PutFixedPoint(const Conversion& conversion)
    {
        const double value = conversion.length == Length::LongDouble
                                 ? static_cast<double>(va_arg(m_arguments, long double))
                                 : va_arg(m_arguments, double);
        const std::string_view sign = value < 0 ? "-" : conversion.positiveSign;
        if (!std::isfinite(value))
            return PutField(conversion, sign, 0, std::isnan(value) ? "nan" : "inf");

        const int digits =
            conversion.precision < 0 ? kDefaultFractionDigits : std::min(conversion.precision, kMaxFractionDigits);
        const auto unit = static_cast<int64_t>(std::pow(10.0, digits));
        double whole = 0.0;
        // Rounding may carry into the whole part. For 3.999 with two digits the fraction is 99.9,
        // rounded to 100; 100 / 100 adds 1 to the 3, and 100 % 100 leaves 0, so the result is
        // 4.00.
        const int64_t fraction = std::llround(std::modf(std::abs(value), &whole) * unit);
        whole += fraction / unit;

        // Room for the 309 digits of the greatest double, the point and nine fraction digits.
        char text[DBL_MAX_10_EXP + kMaxFractionDigits + 3];
        char* end = std::to_chars(text, std::end(text), whole, std::chars_format::fixed, 0).ptr;
        if (digits != 0)
        {
            // Adding the unit brings the leading zeros; the point then takes the place of its 1.
            char* point = end;
            end = std::to_chars(point, std::end(text), unit + fraction % unit).ptr;
            *point = '.';
        }
        PutField(conversion, sign, 0, {text, end});
    }

    void PutString(Conversion conversion)
    {
        const char* text = va_arg(m_arguments, const char*);
        if (!text)
            text = "<NULL>";
        // Strings are padded with spaces, even when the format has the '0' flag.
        conversion.zeroFill = false;
        // With a precision the text is read no further than that, so it needs no terminator within
        // the range.
        const size_t length = conversion.precision < 0 ? std::strlen(text) : strnlen(text, conversion.precision);
        PutField(conversion, "", 0, {text, length});
    }

    void StoreCount(const Conversion& conversion)
    {
        // The count includes characters that did not fit into the buffer.
        if (conversion.length == Length::Short)
            *va_arg(m_arguments, short*) = static_cast<short>(m_length);
        else
            *va_arg(m_arguments, int*) = static_cast<int>(m_length);
    }

    void PutField(const Conversion& conversion, std::string_view sign, int zeros, std::string_view body)
    {
        const int room = conversion.width - static_cast<int>(sign.size() + body.size());
        // Zeros come from the precision or fill the width, whichever asks for more. "%05d" with
        // -42 has room 2 and gives -0042; "%6.4d" with 42 has room 4, of which two become zeros
        // and two spaces. A body wider than the field makes the room negative, and nothing is
        // added.
        zeros = std::max({zeros, conversion.zeroFill ? room : 0, 0});
        const int spaces = room - zeros;

        Put(' ', conversion.leftJustify ? 0 : spaces);
        Put(sign);
        Put('0', zeros);
        Put(body);
        Put(' ', conversion.leftJustify ? spaces : 0);
    }

    void Put(std::string_view text)
    {
        for (const char c : text)
            Put(c);
    }

    void Put(char c, int count = 1)
    {
        for (; count > 0; --count, ++m_length)
        {
            // Keeps the last byte for the terminator. Written as a sum, since m_size - 1 would
            // wrap around at size 0.
            if (m_length + 1 < m_size)
                m_out[m_length] = c;
        }
    }

    char* m_out = nullptr;
    size_t m_size = 0;
    size_t m_length = 0;  ///< of the full result
    const char* m_format = nullptr;
    va_list m_arguments;
};

}  // namespace

int VFormat(char* out, size_t size, const char* format, va_list arguments)
{
    // An answer of size or more tells the caller that the text was cut.
    return Formatter(out, size, format, arguments).Run();
}

int VFormatTruncated(char* out, size_t size, size_t limit, const char* format, va_list arguments)
{
    if (size == 0)
        return 0;
    // The answer is thus the number of characters stored: with size 1024, limit 1022 and a text of
    // 2000, it is 1022.
    limit = std::min(limit, size - 1);
    return static_cast<int>(std::min<size_t>(limit, VFormat(out, limit + 1, format, arguments)));
}

}  // namespace dravo
