#pragma once

#include "nimbar/core/ServiceRequest.h"

#include <json/value.h>

#include <map>
#include <string>
#include <string_view>

/// How the service clients turn one operation into one HTTP request.
///
/// Every operation of every service is one `WireRow`: a method, a path template, a parameter template and a header
/// template. The arguments of a call are the members of one JSON object, named as the request form names its
/// parameters, plus "token" for the access token. `BuildWireRequest` fills the templates from them.
///
/// Path template:
///   text          appended as it stands
///   {name}        the text argument, percent-encoded
///   {name:table}  the name at the argument's index in a name table (see `NameTable`)
///   {!name}       as {name}, and the call is refused with -22 when the value is empty
///   {=name}       the argument unencoded; a path that is only {=name} is the whole URL
///   [ ... ]       left out whole when a value inside it is empty
/// Parameter template: pairs "key=value" joined by "&". The value is a template of text and {name...} pieces that is
/// percent-encoded whole; a pair whose value comes out empty is left out. The first pair of the template has no "&"
/// before it, even when an earlier one was left out, so an empty token makes the text begin with "&". Value kinds:
///   {name:int}    a signed number, written when above 0
///   {name:int0}   a signed number, written when 0 or above
///   {name:uint}   an unsigned number, written when not 0
///   {name?text}   the fixed text, when the argument is true or 1
///   *name:style   a pair that stands for a map of further fields (an object of texts), see `FieldStyle`
/// Header template: pairs "Name=value" joined by "&"; values are sent as they are and empty ones are left out.
namespace nimbar
{

/// What the caller gets back from the exchange.
enum class ReplySend
{
    Plain,  ///< the result code
    Data,   ///< the body as bytes
    Text,   ///< the body as text, cut at its first zero byte
};

struct WireRow
{
    int opcode = 0;         ///< stored in the request; what cancelling by opcode compares
    const char* name = "";  ///< the manager's operation, for log lines
    HttpMethod method = HttpMethod::Get;
    const char* path = "";
    const char* params = "";
    ReplySend send = ReplySend::Plain;
    const char* headers = "";
    bool followRedirects = true;
};

/// One request ready to be queued on a service manager.
struct WireRequest
{
    int opcode = 0;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string data;  ///< the query of a GET, HEAD or DELETE, the body of a POST
    std::map<std::string, std::string> headers;
    bool followRedirects = true;
};

/// Result of a row that cannot be built: an index outside its table or an empty identifier in a path.
inline constexpr int kWireBadArgument = -22;

/// Builds the request of `row` on `host` ("host:port", no scheme). Returns 0, or `kWireBadArgument` with `out`
/// unchanged.
int BuildWireRequest(const WireRow& row, std::string_view host, const Json::Value& args, WireRequest& out);

/// The names that a path or a parameter takes from a small index: the managers' tables (`Dorvane`, `Pellin`,
/// `Tarrow`), the base's credential names, and the sort order of a board.
enum class NameTable
{
    Credential,   ///< "cred": the credential names; 16 is written "anonymous"
    Visibility,   ///< "vis": 0 private, 1 public, 2 public_write, 3 none sent
    Transport,    ///< "transport": c2dm apns inbox secured wns mpns gcm adm
    Connection,   ///< "conn": friend, neighbor
    RequestType,  ///< "reqtype": connection_approval, group_invitation, 2 none sent
    Membership,   ///< "membership": open, owner_approved, private, member_approved
    ObjectType,   ///< "objtype": accounts, groups, events, game_objects
    SortOrder,    ///< "order": 1 asc, any other value desc
};

/// The name at `index`, or false when the index lies outside the table.
bool LookUpName(NameTable table, int index, std::string& name);

/// How a map of further fields is written after the named parameters (keys in byte order, never encoded).
enum class FieldStyle
{
    Valued,  ///< "valued": "&key=value" for each non-empty value
    Bare,    ///< "bare": "&key", then "=value" when the value is not empty (the key encoded)
    Lone,    ///< "lone": "&", then "key=value" when the value is not empty
};

}  // namespace nimbar
