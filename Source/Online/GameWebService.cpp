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
    url.append("ios/").append(GetGameCode()).append(alpha ? "/sph2.wsgi" : "/public/sph2.wsgi");
    return url;
}

std::string MakeBody(const Json::Value& request)
{
    return "jsonRequest=" + cvwebtools::json::Write(request);
}

}  // namespace GameWebService
