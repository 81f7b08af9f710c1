/*
 * Turns a JSON value into compact UTF-8 text with a chosen number of decimals for reals. write
 * starts a recursive walk in WriteValue, which appends to one shared string and leaves texts and
 * member names to WriteString and reals to WriteReal. JsonToText and JsonToInlineText wrap it with
 * three decimals and differ only in the line break at the end.
 */
#include "trevik/TrevikWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

namespace Json
{
namespace
{

/// The length of the well-formed UTF-8 sequence at `at` (no overlong form, surrogate or code point past U+10FFFF),
/// or 0 when the bytes there are none.
size_t Utf8SequenceLength(const std::string& text, size_t at)
{
    const auto byte = [&](size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char first = byte(at);
    size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms and 80 to BF are continuation bytes, so lead bytes
    // start at C2. The narrower ranges for the second byte shut out overlong forms after E0 and
    // F0, surrogates after ED and values past the limit after F4. E2 82 AC gives 3, while ED A0 80
    // gives 0.
    if (first >= 0xC2 && first <= 0xDF)
        length = 2;
    else if (first >= 0xE0 && first <= 0xEF)
    {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    }
    else if (first >= 0xF0 && first <= 0xF4)
    {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    }
    // The length is tested first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (length == 0 || at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t index = at + 2; index < at + length; ++index)
        if (byte(index) < 0x80 || byte(index) > 0xBF)
            return 0;
    return length;
}

/// A JSON text is UTF-8: each byte that begins no well-formed sequence, as a reply of a server or a cut text may
/// hold, becomes U+FFFD, so that one such text cannot have a whole package refused.
void WriteString(const std::string& text, std::string& out)
{
    out += '"';
    for (size_t at = 0; at < text.size(); ++at)
    {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80)
        {
            const size_t length = Utf8SequenceLength(text, at);
            out += length ? text.substr(at, length) : "\xEF\xBF\xBD";
            // The loop itself adds the last step. A bad byte is passed alone, so E2 82 followed by
            // the letter A gives two replacement characters and then the A.
            at += length ? length - 1 : 0;
            continue;
        }
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // JSON does not allow raw control characters in a text, so those without a short form
            // get a four-digit escape: 0x1F ends in 001f.
            if (c < 0x20)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            }
            else
                out += static_cast<char>(c);
        }
    }
    out += '"';
}

void WriteReal(double value, int decimals, std::string& out)
{
    // JSON has no notation for infinity or NaN, so both become 0.
    if (!std::isfinite(value))
    {
        out += '0';
        return;
    }
    char format[16];
    // The # flag keeps the decimal point even with 0 decimals, so the trimming below cannot reach
    // the zeros of the whole part in a number such as 100.
    std::snprintf(format, sizeof format, "%%#.%df", decimals);
    // The largest double has 309 digits before the point, which leaves room for the sign, the
    // point and the three decimals used here.
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    std::string written(text);
    if (!written.empty() && written.back() == '0')
    {
        // Trailing zeros are cut down to one, not removed: with three decimals, 2 goes from 2.000
        // to 2.0 and 1.5 from 1.500 to 1.50.
        while (written.size() >= 2 && written[written.size() - 1] == '0' && written[written.size() - 2] == '0')
            written.pop_back();
    }
    out += written;
}

}  // namespace

std::string TREVIKWriter::write(const Value& root, int decimals) const
{
    std::string out;
    WriteValue(root, decimals, out);
    out += '\n';
    return out;
}

void TREVIKWriter::WriteValue(const Value& value, int decimals, std::string& out) const
{
    switch (value.type())
    {
    case nullValue: out += "null"; break;
    case intValue: out += std::to_string(value.asLargestInt()); break;
    case uintValue: out += std::to_string(value.asLargestUInt()); break;
    case realValue: WriteReal(value.asDouble(), decimals, out); break;
    case stringValue: WriteString(value.asString(), out); break;
    case booleanValue: out += value.asBool() ? "true" : "false"; break;
    case arrayValue: {
        out += '[';
        for (ArrayIndex i = 0; i < value.size(); ++i)
        {
            if (i > 0)
                out += ',';
            WriteValue(value[i], decimals, out);
        }
        out += ']';
        break;
    }
    case objectValue: {
        out += '{';
        bool first = true;
        for (const std::string& name : value.getMemberNames())
        {
            if (!first)
                out += ',';
            first = false;
            WriteString(name, out);
            out += ':';
            WriteValue(value[name], decimals, out);
        }
        out += '}';
        break;
    }
    }
}

}  // namespace Json

namespace trevik
{

std::string JsonToText(const Json::Value& value)
{
    // One writer can serve all calls, because write is const and builds its text in a local
    // string.
    static const Json::TREVIKWriter writer;
    return writer.write(value, 3);
}

std::string JsonToInlineText(const Json::Value& value)
{
    std::string text = JsonToText(value);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

}  // namespace trevik
