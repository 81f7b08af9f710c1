#include "sociallib/VKLogin.h"

#include "sociallib/Utils.h"
#include "sociallib/VKCVSocialLib.h"

#include "cvwebtools/UrlEncoding.h"

#include <cstdlib>

namespace sociallib
{

namespace
{

std::string Escaped(const std::string& value)
{
    std::string out;
    cvwebtools::UrlEncode(value, out);
    return out;
}

/// The application id of the build's own authorize request, a setting distinct from the configured one.
std::string BuildAppId()
{
    const char* id = std::getenv("SPEEDHALL_VK_BUILD_APP_ID");
    return id ? id : "";
}

}  // namespace

bool VKLogin::Login()
{
    const std::string url =
        VKCVSocialLib::apiUrl() + "/oauth/authorize?client_id=" + Escaped(BuildAppId()) +
        "&scope=friends,wall,photos&redirect_uri=" + Escaped(VKCVSocialLib::oauthUrl() + "/blank.html") +
        "&display=touch&response_type=token";
    return SendRequest(kAuthorizeKind, this, url, "");
}

bool VKLogin::Logout()
{
    return SendRequest(
        kLogoutKind, this,
        VKCVSocialLib::apiUrl() + "/oauth/logout?client_id=" + Escaped(VKCVSocialLib::getInstance()->m_appId), "");
}

void VKLogin::OnUpdateResponse(int kind, std::string& answer, bool)
{
    if (kind == kLogoutKind)
    {
        if (answer == "606")
        {
            debugLog("VKLogin::OnUpdateResponse() error, cancel request.\n");
            OnUpdateFailure(kind, answer);
        }
        else
            OnUpdateSuccess(kind, answer);
        return;
    }
    if (kind != kAuthorizeKind)
        return;
    if (answer.empty())
    {
        debugLog("VKLogin::OnUpdateResponse() error, null ptr.\n");
        VKCVSocialLib::getInstance()->OnNetworkError();
    }
    else if (answer == "606")
        debugLog("VKLogin::OnUpdateResponse() error, cancel request.\n");
    else if (answer.find("access_token") != std::string::npos && answer.find("expires_in") != std::string::npos &&
             answer.find("user_id") != std::string::npos)
        OnUpdateSuccess(kind, answer);
    else if (answer.rfind(VKCVSocialLib::oauthUrl() + "/blank.html", 0) == 0)
        OnUpdateFailure(kind, answer);
}

bool VKLogin::OnUpdateSuccess(int kind, std::string& answer)
{
    VKCVSocialLib* vk = VKCVSocialLib::getInstance();
    if (kind == kLogoutKind)
    {
        vk->m_isLoggedIn = false;
        vk->OnRequestSuccess(kind, nullptr, 0);
        return true;
    }
    if (kind == kAuthorizeKind)
        vk->m_isLoggedIn = true;
    vk->OnRequestSuccess(kind, answer.c_str(), static_cast<int32_t>(answer.size()));
    return true;
}

bool VKLogin::OnUpdateFailure(int kind, std::string& answer)
{
    VKCVSocialLib::getInstance()->OnRequestFailure(kind, answer);
    return true;
}

}  // namespace sociallib
