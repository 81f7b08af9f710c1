#pragma once

#include "sociallib/VKLogin.h"
#include "sociallib/VKUser.h"

#include <memory>
#include <string>

namespace sociallib
{

/// The VK network's state (application id, access token, own user id, logged-in flag) and its three web
/// components; the components' outcomes end the current request through the four callbacks.
class VKCVSocialLib
{
public:
    static VKCVSocialLib* getInstance();

    VKCVSocialLib() = default;
    virtual ~VKCVSocialLib() = default;

    void createComponents();

    virtual void update();
    virtual int login();
    virtual int logout();
    virtual int getFriends(int friendsType, bool flag);
    virtual int getFriendsData(int friendsType, bool flag);
    virtual int getNames(int kind, const std::string& ids);
    virtual int getCountry(const std::string& id);
    virtual int getUserData(int kind, const std::string& ids, bool flag);
    virtual int postToWall(const std::string& ownerId, const std::string& message, const std::string& attachment,
                           const std::string& secondAttachment);
    virtual int getAvatar(const std::string& id, int32_t size);
    virtual int postPhotoToWall(const std::string& photo, const std::string& owner);
    virtual void OnNetworkError();
    virtual void OnRequestTimeout(int kind);
    virtual void OnRequestSuccess(int kind, const char* data, int32_t length);
    virtual void OnRequestFailure(int kind, const std::string& reason);
    virtual void OnPhotoUploaded(const std::string& answer);

    /// The base address of the API ("/method/..."), from `$SPEEDHALL_VK_API_URL`; the OAuth pages' base, from
    /// `$SPEEDHALL_VK_OAUTH_URL`. Empty when not set: nothing is then sent.
    static std::string apiUrl();
    static std::string oauthUrl();

    std::unique_ptr<VKLogin> m_pVKLogin;
    std::unique_ptr<VKUser> m_pVKUser;
    std::unique_ptr<VKUserFriend> m_pVKUserFriend;
    std::string m_appId;
    std::string m_accessToken;
    std::string m_userId;
    int32_t m_reserved = -1;  ///< not read
    bool m_isLoggedIn = false;
};

}  // namespace sociallib
