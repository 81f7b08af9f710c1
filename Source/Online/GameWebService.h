#pragma once

#include <json/value.h>

#include <string>
#include <string_view>

/// The envelope of every request to the game's own web service: one JSON object sent as the POST parameter
/// "jsonRequest". A request's builder fills the envelope, adds the members of its handler ("lb_entry", "results",
/// "rewards", "revenge_reservation") and sends the body to the script address.
namespace GameWebService
{

/// The online-services access token or a credential as the service reads them: every byte but ASCII letters, digits
/// and "-", ".", "_", "~" as "%" and two hexadecimal digits.
std::string EscapeText(std::string_view text);

/// An object with "handler", "client_id" and the escaped "access_token". The builder adds "credential" where its
/// handler carries one.
Json::Value MakeRequest(std::string_view handler, std::string_view accessToken);

/// The script of the located "game_portal" service: "ios/", the game code and "/sph2.wsgi" after a base address that
/// holds "alpha" (case-sensitive) anywhere, "ios/", the game code and "/public/sph2.wsgi" after any other. An empty
/// base leaves the script path alone.
std::string GetScriptUrl(std::string_view portalServiceUrl);

/// The base address to post to, from the located "game_portal" text: a bare host and port is reached over HTTPS.
/// The access token travels in the body, so plain HTTP is taken only to this machine. Empty when there is none to
/// use.
std::string GetServiceBase(std::string located);

/// "jsonRequest=" and the request in its compact form with its line feed; the HTTP layer sends it unescaped.
std::string MakeBody(const Json::Value& request);

/// A reply with an HTTP status of 400 or more goes to its handler's failure path; any other is parsed.
constexpr bool IsFailure(int httpStatus)
{
    return httpStatus >= 400;
}

}  // namespace GameWebService
