#pragma once

#include "sociallib/DataBuffer.h"
#include "sociallib/SNSRequestState.h"
#include "sociallib/SinaWeiboClient.h"

#include <map>
#include <memory>
#include <string>

namespace sociallib
{

/// The Sina Weibo side: the client, the player's log-in (kept in the host's keychain as "SinaWeiboAuthData") and
/// the REST requests, whose answers go to the request that sent them, on the library's thread.
class SinaWeiboiOSCVSocialLib : public SinaWeiboClientDelegate,
                                public std::enable_shared_from_this<SinaWeiboiOSCVSocialLib>
{
public:
    static constexpr const char* kAuthDataItem = "SinaWeiboAuthData";
    static constexpr const char* kRedirectPath = "/oauth2/default.html";

    static std::shared_ptr<SinaWeiboiOSCVSocialLib> instance();
    static void reset();

    explicit SinaWeiboiOSCVSocialLib(std::shared_ptr<SinaWeiboClient> client);
    void init();
    void initToken();
    void storeAuthData();
    void removeAuthData();

    bool handleOpenURL(const std::string& url);
    bool sinaweiboiOSCVSocialLib_isLoggedIn();
    void sinaweiboiOSCVSocialLib_login();
    void sinaweiboiOSCVSocialLib_logout();
    void sinaweiboiOSCVSocialLib_postToWallWithoutDialog();
    void sinaweiboiOSCVSocialLib_getFriends();
    void sinaweiboiOSCVSocialLib_getFriendsDataWithPage(int32_t page, int32_t pageSize);
    void sinaweiboiOSCVSocialLib_getUserData(const std::optional<std::string>& ids);
    void sinaweiboiOSCVSocialLib_getMyInfo();
    void sinaweiboiOSCVSocialLib_getPicture();

    /// The answer of a REST request for `state`, read by its type; `pictures` were fetched for it beforehand.
    static void requestDidFinish(SNSRequestState& state, const std::optional<Json::Value>& answer,
                                 const std::map<std::string, DynamicDataBuffer>& pictures,
                                 const std::string& currentUserId);

    void sinaweiboDidLogIn() override;
    void sinaweiboLogInDidCancel() override;
    void sinaweiboLogInDidFail(const std::optional<std::string>& error) override;
    void sinaweiboDidLogOut() override;
    void sinaweiboAccessTokenInvalidOrExpired(const std::optional<std::string>& error) override;

    std::string dialogMsg;
    std::string dialogPictureUrl;
    std::string dialogLink;
    std::string dialogTitle;
    std::string dialogDescription;
    bool isLoggedIn = false;

private:
    void later(std::function<void()> work);
    /// Sends a REST request for the current request; its answer comes back to that request.
    void send(const std::string& path, const std::map<std::string, std::string>& parameters, const std::string& method);

    std::shared_ptr<SinaWeiboClient> m_client;
    std::string _sessionKey;
    int64_t _expirationDate = 0;
    std::string _currentUserId;
};

void sinaWeiboCreateComponent();
void sinaWeiboPostToWallWithoutDialog(const std::string& message, const std::string& link, const std::string& name,
                                      const std::string& pictureUrl, const std::string& description);
void sinaWeiboLogin();
void sinaWeiboLogout();
bool sinaWeiboIsLoggedIn();
void sinaWeiboGetFriends();
void sinaWeiboGetFriendsData(int32_t page, int32_t pageSize);
void sinaWeiboGetMyInfo();
void sinaWeiboGetUserData(const std::string& ids);
void sinaWeiboGetAppId();
void sinaWeiboGetAvatar(int32_t size);
bool sinaWeiboHandleOpenUrl(const std::string& url);
std::string sinaWeiboGetAccessToken();
std::string sinaWeiboGetAppSecret();

}  // namespace sociallib
