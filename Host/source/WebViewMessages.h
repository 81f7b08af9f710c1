#pragma once

// The messages between a web view and its helper program (`speedhall-webview`), one a line over a socket: fields
// apart by tabs, each field with "%", tab, line feed and carriage return written as "%XX". The first field names the
// message.
//
// | To the helper                         | Means                                                          |
// |---------------------------------------|----------------------------------------------------------------|
// | load URL METHOD BODY [NAME VALUE]...  | load a request, with extra headers                             |
// | html HTML BASE                        | show a page                                                    |
// | stop, reload, back, forward           | as a browser's buttons                                         |
// | frame X Y W H                         | place the view, in screen pixels                               |
// | hidden 0/1                            |                                                                |
// | decide ID 0/1                         | the answer to `navigate ID`: 1 loads it                        |
// | eval ID SCRIPT, snapshot ID PATH      | run a script; write a PNG                                      |
//
// | From the helper                       | Means                                                          |
// |---------------------------------------|----------------------------------------------------------------|
// | navigate ID URL TAPPED                | a request waits for `decide ID`                                |
// | started                               | the main frame started loading                                 |
// | finished BACK FORWARD                 | it loaded; whether the history goes back or forward            |
// | failed DOMAIN CODE TEXT INTERRUPTED BACK FORWARD | it failed                                           |
// | evaluated ID OK VALUE, snapshot ID OK |                                                                |
//
// The helper ends when the socket closes.

#include <string>
#include <string_view>
#include <vector>

namespace host::webview
{

inline std::string EscapeField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (const char c : field)
    {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r')
        {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[static_cast<unsigned char>(c) >> 4];
            out += kHex[static_cast<unsigned char>(c) & 15];
        }
        else
            out += c;
    }
    return out;
}

inline std::string UnescapeField(std::string_view field)
{
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i)
    {
        if (field[i] == '%' && i + 2 < field.size() && hex(field[i + 1]) >= 0 && hex(field[i + 2]) >= 0)
        {
            out += static_cast<char>(hex(field[i + 1]) * 16 + hex(field[i + 2]));
            i += 2;
        }
        else
            out += field[i];
    }
    return out;
}

/// One message as a line, with its line feed.
inline std::string EncodeMessage(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (i > 0)
            line += '\t';
        line += EscapeField(fields[i]);
    }
    line += '\n';
    return line;
}

/// The fields of a line without its line feed.
inline std::vector<std::string> DecodeMessage(std::string_view line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true)
    {
        const size_t tab = line.find('\t', start);
        fields.push_back(UnescapeField(line.substr(start, tab == std::string_view::npos ? tab : tab - start)));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

/// Splits what arrived into whole lines, keeping a partial one in `pending`.
inline std::vector<std::string> TakeLines(std::string& pending)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start))
    {
        lines.push_back(pending.substr(start, end - start));
        start = end + 1;
    }
    pending.erase(0, start);
    return lines;
}

}  // namespace host::webview
