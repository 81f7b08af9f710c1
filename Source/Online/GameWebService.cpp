/*
 * Puts together the parts of a request to the game's web service: the address from the located
 * portal text and the body from a JSON envelope. A located text goes through `GetServiceBase`
 * first and its result through `GetScriptUrl`, which relies on the closing slash.
 */
#include "Online/GameWebService.h"

#include "Online/GameIdentification.h"
#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"

namespace GameWebService
{

std::string EscapeText(std::string_view text)
{
    std::string escaped;
    cvwebtools::UrlEncode(text, escaped);
    return escaped;
}

Json::Value MakeRequest(std::string_view handler, std::string_view accessToken)
{
    Json::Value request(Json::objectValue);
    request["handler"] = std::string(handler);
    request["client_id"] = GetClientId();
    request["access_token"] = EscapeText(accessToken);
    return request;
}

std::string GetScriptUrl(std::string_view portalServiceUrl)
{
    const bool alpha = portalServiceUrl.find("alpha") != std::string_view::npos;
    std::string url(portalServiceUrl);
    // No slash is put in between, so a base without one would run into "ios/". With a proper base
    // the path is "ios/2002/public/sph2.wsgi".
    url.append("ios/").append(GetGameCode()).append(alpha ? "/sph2.wsgi" : "/public/sph2.wsgi");
    return url;
}

namespace
{

bool IsLoopbackUrl(std::string_view url)
{
    const size_t start = url.find("://");
    const std::string_view host = start == std::string_view::npos ? url : url.substr(start + 3);
    return host.starts_with("127.") || host.starts_with("localhost") || host.starts_with("[::1]");
}

}  // namespace

std::string GetServiceBase(std::string located)
{
    if (located.empty())
        return {};
    if (located.find("://") == std::string::npos)
        located = "https://" + located;
    else if (!located.starts_with("https://") && !IsLoopbackUrl(located))
        return {};
    // The early return for an empty text makes `back()` valid here.
    if (located.back() != '/')
        located.push_back('/');
    return located;
}

std::string MakeBody(const Json::Value& request)
{
    // Nothing is escaped at this point. An "&" inside a member would end the parameter in a form
    // body, so builders escape such text beforehand, as `MakeRequest` does with the token.
    return "jsonRequest=" + cvwebtools::json::Write(request);
}

}  // namespace GameWebService
