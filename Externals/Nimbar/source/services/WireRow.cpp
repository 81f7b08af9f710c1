/*
 * Turns a row of text templates and a JSON object of arguments into a finished web request with
 * its url, data and headers. BuildWireRequest walks the row's path, parameters and headers in that
 * order; each walk cuts out the "{...}" pieces and has Expand fill them, which in turn asks
 * LookUpName for words kept in the managers' tables. A piece can come out empty, which drops the
 * parameter, header or bracketed path group around it, or refused, which stops the whole build
 * with kWireBadArgument.
 */
#include "nimbar/services/WireRow.h"

#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/messaging/Pellin.h"
#include "nimbar/social/Tarrow.h"
#include "nimbar/storage/Dorvane.h"

#include <cvwebtools/Json.h>
#include <cvwebtools/UrlEncoding.h>

#include <vector>

namespace nimbar
{
namespace
{

namespace json = cvwebtools::json;

// Ties the kind word after a placeholder's ":" to a table. "{!type:conn}" makes Expand look up the
// connection names, while "order" has no vector behind it and picks between "asc" and "desc".
struct TableName
{
    std::string_view word;
    NameTable table;
};

constexpr TableName kTableWords[] = {
    {"cred", NameTable::Credential},    {"vis", NameTable::Visibility},      {"transport", NameTable::Transport},
    {"conn", NameTable::Connection},    {"reqtype", NameTable::RequestType}, {"membership", NameTable::Membership},
    {"objtype", NameTable::ObjectType}, {"order", NameTable::SortOrder},
};

/// The manager's table of the names; none for the credential names, which the base keeps, and the sort order.
const std::vector<std::string>* Names(NameTable table)
{
    switch (table)
    {
    case NameTable::Visibility: return &Dorvane::s_VisibilityVector;
    case NameTable::Transport: return &Pellin::s_TransportsVector;
    case NameTable::Connection: return &Tarrow::s_TarrowConnectionsVector;
    case NameTable::RequestType: return &Tarrow::s_TarrowRequestTypesVector;
    case NameTable::Membership: return &Tarrow::s_TarrowGroupMembershipVector;
    case NameTable::ObjectType: return &Tarrow::s_TarrowWallPostObjectTypesVector;
    case NameTable::Credential:
    case NameTable::SortOrder: return nullptr;
    }
    return nullptr;
}

/// The value of one template piece, or the reason it has none.
struct Piece
{
    std::string text;
    bool refused = false;  ///< the call must not be sent
};

// Accepts true or the integer 1; 2, a string such as "true" and a null value all count as not set,
// so the flag's text is left out.
bool IsSet(const Json::Value& value)
{
    if (value.isBool())
        return value.asBool();
    if (value.isIntegral())
        return json::AsInt64(value) == 1;
    return false;
}

/// Fills one "{...}" piece: `placeholder` is what lies between the braces.
Piece Expand(std::string_view placeholder, const Json::Value& args)
{
    Piece piece;
    bool required = false;
    // The marker must be stripped before the name is looked up. "!" turns an empty result into a
    // refusal; "=" is only consumed here, and ExpandPath checks for it again to skip the encoding.
    if (!placeholder.empty() && (placeholder.front() == '!' || placeholder.front() == '='))
    {
        required = placeholder.front() == '!';
        placeholder.remove_prefix(1);
    }
    std::string_view kind;
    std::string_view fixed;
    bool isFlag = false;
    // Either separator ends the name: "{limit:uint}" gives the name limit and the kind uint, while
    // "{online?1}" gives the name online and the fixed text 1. With neither, the value is used as
    // plain text.
    if (const size_t at = placeholder.find_first_of(":?"); at != std::string_view::npos)
    {
        isFlag = placeholder[at] == '?';
        (isFlag ? fixed : kind) = placeholder.substr(at + 1);
        placeholder = placeholder.substr(0, at);
    }
    const Json::Value& value = json::Member(args, placeholder);

    if (isFlag)
    {
        if (IsSet(value))
            piece.text = fixed;
    }
    else if (kind.empty())
    {
        piece.text = json::AsString(value);
    }
    else if (kind == "int" || kind == "int0")
    {
        // A value that is not a number becomes -1, which both kinds leave empty; 0 passes for int0
        // only.
        const int64_t number = value.isNumeric() ? json::AsInt64(value) : -1;
        if (number > 0 || (number == 0 && kind == "int0"))
            piece.text = std::to_string(number);
    }
    else if (kind == "uint")
    {
        // Zero means absent here. A negative number wraps to 32 bits, so -1 is written as
        // 4294967295.
        const int64_t number = value.isNumeric() ? json::AsInt64(value) : 0;
        if (number != 0)
            piece.text = std::to_string(static_cast<uint32_t>(number));
    }
    else
    {
        for (const TableName& word : kTableWords)
        {
            if (word.word != kind)
                continue;
            // The sort order comes before the null check, so a null value still gives "desc". For
            // the other tables null leaves the piece empty, but a value that is no index into the
            // table refuses the call even without "!".
            if (word.table == NameTable::SortOrder)
                piece.text = IsSet(value) ? "asc" : "desc";
            else if (value.isNull())
                break;
            else if (!value.isIntegral() || !LookUpName(word.table, json::AsInt(value, -1), piece.text))
                piece.refused = true;
            break;
        }
    }
    if (required && piece.text.empty())
        piece.refused = true;
    return piece;
}

/// Walks a path template from `at` to the end or to the "]" that closes the current group. `empty` tells whether a
/// value in the walked part was empty.
bool ExpandPath(std::string_view path, size_t& at, const Json::Value& args, std::string& out, bool& empty)
{
    while (at < path.size())
    {
        const char c = path[at];
        if (c == ']')
        {
            ++at;
            return true;
        }
        if (c == '[')
        {
            ++at;
            std::string group;
            bool groupEmpty = false;
            // The recursion shares `at`, so it comes back just past the "]". The group has its own
            // text and flag: in "/a[/b/{x}]/c" an empty x gives "/a/c", and the outer part does
            // not count as empty for it.
            if (!ExpandPath(path, at, args, group, groupEmpty))
                return false;
            if (!groupEmpty)
                out += group;
            continue;
        }
        if (c == '{')
        {
            const size_t close = path.find('}', at);
            const std::string_view placeholder = path.substr(at + 1, close - at - 1);
            at = close + 1;
            const Piece piece = Expand(placeholder, args);
            if (piece.refused)
                return false;
            if (piece.text.empty())
                empty = true;
            // A "=" piece may hold several path segments or a whole url, so it goes in unencoded.
            if (placeholder.starts_with('='))
                out += piece.text;
            else
                cvwebtools::UrlEncode(piece.text, out);
            continue;
        }
        out += c;
        ++at;
    }
    return true;
}

/// Appends the map of further fields named by `placeholder` ("name:style").
void AppendFields(std::string_view placeholder, bool first, const Json::Value& args, std::string& out)
{
    const size_t colon = placeholder.find(':');
    const std::string_view style = placeholder.substr(colon + 1);
    const Json::Value& fields = json::Member(args, placeholder.substr(0, colon));
    for (const std::string& key : json::MemberNames(fields))
    {
        const std::string value = json::AsString(json::Member(fields, key));
        if (style == "valued")
        {
            // Only the map's first entry goes without "&", so a text whose first entry is left out begins with "&".
            const char* separator = first ? "" : "&";
            first = false;
            if (value.empty())
                continue;
            out += separator;
            out += key;
            out += '=';
            cvwebtools::UrlEncode(value, out);
        }
        else if (style == "bare")
        {
            out += '&';
            cvwebtools::UrlEncode(key, out);
            if (!value.empty())
            {
                out += '=';
                cvwebtools::UrlEncode(value, out);
            }
        }
        else
        {
            // Any other style writes the "&" even for an empty value, so such a field leaves a
            // lone "&" behind.
            out += '&';
            if (!value.empty())
            {
                out += key;
                out += '=';
                cvwebtools::UrlEncode(value, out);
            }
        }
    }
}

/// Expands a value template; refused when a piece must not be sent.
bool ExpandValue(std::string_view value, const Json::Value& args, std::string& out)
{
    // The pieces are joined without encoding; ExpandParams encodes the finished value as a whole,
    // and ExpandHeaders uses it as it is.
    for (size_t at = 0; at < value.size();)
    {
        if (value[at] != '{')
        {
            out += value[at++];
            continue;
        }
        const size_t close = value.find('}', at);
        const Piece piece = Expand(value.substr(at + 1, close - at - 1), args);
        if (piece.refused)
            return false;
        out += piece.text;
        at = close + 1;
    }
    return true;
}

// The views point into `text`, so the template must outlive them. "a=1&b=2" gives two pairs, and a
// trailing "&" adds none.
std::vector<std::string_view> SplitPairs(std::string_view text)
{
    std::vector<std::string_view> pairs;
    while (!text.empty())
    {
        const size_t amp = text.find('&');
        pairs.push_back(text.substr(0, amp));
        if (amp == std::string_view::npos)
            break;
        text.remove_prefix(amp + 1);
    }
    return pairs;
}

bool ExpandParams(std::string_view params, const Json::Value& args, std::string& out)
{
    const std::vector<std::string_view> pairs = SplitPairs(params);
    for (size_t index = 0; index < pairs.size(); ++index)
    {
        const std::string_view pair = pairs[index];
        if (pair.front() == '*')
        {
            AppendFields(pair.substr(1), index == 0, args, out);
            continue;
        }
        const size_t equals = pair.find('=');
        std::string value;
        if (!ExpandValue(pair.substr(equals + 1), args, value))
            return false;
        if (value.empty())
            continue;
        // The separator follows the pair's place in the template: for "a={x}&b={y}" with an empty
        // x and a y of 2 the text is "&b=2".
        if (index > 0)
            out += '&';
        out += pair.substr(0, equals + 1);
        cvwebtools::UrlEncode(value, out);
    }
    return true;
}

bool ExpandHeaders(std::string_view headers, const Json::Value& args, std::map<std::string, std::string>& out)
{
    for (const std::string_view pair : SplitPairs(headers))
    {
        const size_t equals = pair.find('=');
        std::string value;
        if (!ExpandValue(pair.substr(equals + 1), args, value))
            return false;
        if (!value.empty())
            out[std::string(pair.substr(0, equals))] = value;
    }
    return true;
}

}  // namespace

// Gives false for an index outside the table, for an empty credential name and for the sort order,
// which has no vector. The sign is tested before the cast, since -1 would otherwise become a huge
// index.
bool LookUpName(NameTable table, int index, std::string& name)
{
    if (table == NameTable::Credential)
    {
        name = BaseServiceManager::GetCredentialName(index);
        return !name.empty();
    }
    const std::vector<std::string>* names = Names(table);
    if (names == nullptr || index < 0 || static_cast<size_t>(index) >= names->size())
        return false;
    name = (*names)[static_cast<size_t>(index)];
    return true;
}

// Returns 0 or kWireBadArgument. The request is gathered in a local and moved at the end, so a
// refusal halfway leaves `out` as it was.
int BuildWireRequest(const WireRow& row, std::string_view host, const Json::Value& args, WireRequest& out)
{
    WireRequest request;
    request.opcode = row.opcode;
    request.method = row.method;
    request.followRedirects = row.followRedirects;

    const std::string_view path = row.path;
    const bool absolute = path.starts_with("{=") && path.find('}') == path.size() - 1;
    if (absolute)
        request.opcode = 0;  // a plain download belongs to no operation that could be cancelled by its code
    else
    {
        request.url = "https://";
        request.url += host;
    }
    size_t at = 0;
    // Only groups act on this flag. At the top level it is ignored, so an empty piece outside
    // brackets leaves a gap in the path but does not stop the call.
    bool empty = false;
    if (!ExpandPath(path, at, args, request.url, empty) || !ExpandParams(row.params, args, request.data) ||
        !ExpandHeaders(row.headers, args, request.headers))
        return kWireBadArgument;
    out = std::move(request);
    return 0;
}

}  // namespace nimbar
