/*
 * Links Renren requests to a RenrenClient through one shared component and a set of free functions
 * that take plain values. The component is also the client's delegate: log-in and share screens
 * report through the overridden callbacks, API calls through a handler. Both may arrive on any
 * thread, but a request state may be filled only on the thread that drives the facade's update, so
 * answers have to be carried there first.
 */
#pragma once

#include "sociallib/DataBuffer.h"
#include "sociallib/RenrenClient.h"
#include "sociallib/SNSRequestState.h"

#include <map>
#include <memory>
#include <string>

namespace sociallib
{

/// The Renren side: the client's connection, its screens and its API calls, whose answers go to the request that
/// made them, on the library's thread.
class RenreniOSCVSocialLib : public RenrenClientDelegate, public std::enable_shared_from_this<RenreniOSCVSocialLib>
{
public:
    static std::shared_ptr<RenreniOSCVSocialLib> instance();
    static void reset();

    // No shared_ptr owns the object yet while this runs, so shared_from_this can't be used here;
    // `init` is a separate step for that reason or any other work needing a finished object.
    explicit RenreniOSCVSocialLib(std::shared_ptr<RenrenClient> client);
    void init();

    bool renreniOSCVSocialLib_isLoggedIn();
    void renreniOSCVSocialLib_login();
    void renreniOSCVSocialLib_logout();
    void renreniOSCVSocialLib_postToWall();
    void renreniOSCVSocialLib_postToWallWithoutDialog();
    void renreniOSCVSocialLib_getFriendsWithType(int32_t kind);
    void renreniOSCVSocialLib_getFriendsDataWithPage(int32_t page, int32_t pageSize);
    void renreniOSCVSocialLib_getFriendsInGame();
    void renreniOSCVSocialLib_getUserData(const std::string& id);
    void renreniOSCVSocialLib_likeObject(const std::string& id);
    std::optional<std::string> renreniOSCVSocialLib_getMyUid();
    std::optional<std::string> renreniOSCVSocialLib_getMyName();
    std::optional<std::string> renreniOSCVSocialLib_getPicture(int32_t size);

    /// A finished API call, read by the request's type; `pictures` were fetched for it beforehand.
    static void requestDidFinish(SNSRequestState& state, const std::optional<Json::Value>& answer,
                                 const std::map<std::string, DynamicDataBuffer>& pictures);

    // The delegate calls carry no request or id, so nothing in them tells which request they end.
    void renrenLoginSucceeded() override;
    void renrenLoginCancelled() override;
    void renrenLoginFailed(const std::optional<std::string>& error) override;
    void renrenShareSucceeded() override;
    void renrenShareCancelled() override;

    // The five parts of a wall post, matching the arguments of the client's `showShare`. The
    // posting methods take no arguments, so these must be set first; there is one set per
    // component, and a new post's values replace the old.
    std::string dialogMsg;
    std::string dialogPictureUrl;
    std::string dialogLink;
    std::string dialogTitle;
    std::string dialogDescription;
    bool isLoggedIn = false;

private:
    // The work can outlive the caller's scope, so it must not capture locals by reference.
    void later(std::function<void()> work);
    // `parameters` must hold "method", which names the API call.
    void call(const std::map<std::string, std::string>& parameters);

    std::shared_ptr<RenrenClient> m_client;
};

void renrenCreateComponent();
void renrenPostToWall(const std::string& message, const std::string& link, const std::string& name,
                      const std::string& pictureUrl, const std::string& description);
void renrenPostToWallWithoutDialog(const std::string& message, const std::string& link, const std::string& name,
                                   const std::string& pictureUrl, const std::string& description);
void renrenLogin();
void renrenLogout();
bool renrenIsLoggedIn();
void renrenGetFriendsWithType(int32_t kind);
void renrenGetFriendsData(int32_t page, int32_t pageSize);
void renrenGetUid();
void renrenGetName();
void renrenGetUserData(const std::string& id);
void renrenGetAppId();
/// Fetches the player's picture beside the game; the avatar request ends when it is there.
void renrenGetAvatar(int32_t size);
void renrenLikeObject(const std::string& id);
std::string renrenGetAccessToken();
std::string renrenGetAppSecret();

}  // namespace sociallib
