#include "trevik/TrevikWriter.h"

#include <cmath>
#include <cstdio>

namespace Json
{
namespace
{

void WriteString(const std::string& text, std::string& out)
{
    out += '"';
    for (const unsigned char c : text)
    {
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
            if (c < 0x20)
            {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            }
            else
                out += static_cast<char>(c);  // other bytes, UTF-8 included, pass as they are
        }
    }
    out += '"';
}

void WriteReal(double value, int decimals, std::string& out)
{
    if (!std::isfinite(value))
    {
        out += '0';
        return;
    }
    char format[16];
    std::snprintf(format, sizeof format, "%%#.%df", decimals);
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    std::string written(text);
    if (!written.empty() && written.back() == '0')
    {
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
