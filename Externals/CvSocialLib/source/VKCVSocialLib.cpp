#include "sociallib/VKCVSocialLib.h"

#include "sociallib/CSingleton.h"
#include "sociallib/CVWTManager.h"
#include "sociallib/ClientSNSInterface.h"

#include <cstdlib>

namespace sociallib
{

namespace
{

std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    std::string text = value ? value : "";
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

SNSRequestState* Current()
{
    return ClientSNSInterface::getInstance()->getCurrentActiveRequestState();
}

}  // namespace

VKCVSocialLib* VKCVSocialLib::getInstance()
{
    return CSingleton<VKCVSocialLib>::GetInstance();
}

std::string VKCVSocialLib::apiUrl()
{
    return Setting("SPEEDHALL_VK_API_URL");
}

std::string VKCVSocialLib::oauthUrl()
{
    return Setting("SPEEDHALL_VK_OAUTH_URL");
}

void VKCVSocialLib::createComponents()
{
    if (!m_pVKLogin)
        m_pVKLogin = std::make_unique<VKLogin>();
    if (!m_pVKUser)
        m_pVKUser = std::make_unique<VKUser>();
    if (!m_pVKUserFriend)
        m_pVKUserFriend = std::make_unique<VKUserFriend>();
}

void VKCVSocialLib::update()
{
    if (m_pVKLogin)
        m_pVKLogin->update();
    const CVWTManager* manager = CSingleton<CVWTManager>::GetInstance();
    if (manager->m_timedOutKind != -1 && manager->m_network == CVWTManager::kVkNetwork)
        OnRequestTimeout(manager->m_timedOutKind);
}

int VKCVSocialLib::login()
{
    if (!m_pVKLogin)
        return OnRequestFailure(-1, "m_pVKLogin NULL"), 0;
    return m_pVKLogin->Login();
}

int VKCVSocialLib::logout()
{
    if (!m_pVKLogin)
        return OnRequestFailure(-1, "m_pVKLogin NULL"), 0;
    return m_pVKLogin->Logout();
}

int VKCVSocialLib::getFriends(int friendsType, bool flag)
{
    if (!m_pVKUserFriend)
        return OnRequestFailure(-1, "m_pVKUserFriend NULL"), 0;
    switch (friendsType)
    {
    case 0: return m_pVKUserFriend->GetAppUsers(flag);
    case 1: return m_pVKUserFriend->GetNotPlayingFriends(flag);
    case 2: return m_pVKUserFriend->GetFriends(VKUserFriend::kFriendsKind, flag, "", "", "", -1, -1, -1, "");
    default: OnRequestFailure(-1, "friendsType parameter is wrong"); return 0;
    }
}

int VKCVSocialLib::getFriendsData(int, bool flag)
{
    if (!m_pVKUserFriend)
        return OnRequestFailure(-1, "m_pVKUserFriend NULL"), 0;
    return m_pVKUserFriend->GetFriends(VKUserFriend::kFriendsDataKind, flag, m_userId,
                                       "uid,first_name,last_name,sex,photo", "", -1, -1, -1, "");
}

int VKCVSocialLib::getNames(int kind, const std::string& ids)
{
    if (!m_pVKUser)
        return OnRequestFailure(-1, "m_pVKUser NULL"), 0;
    return m_pVKUser->GetNames(kind, ids);
}

int VKCVSocialLib::getCountry(const std::string& id)
{
    if (!m_pVKUser)
        return OnRequestFailure(-1, "m_pVKUser NULL"), 0;
    return m_pVKUser->GetCountry(id);
}

int VKCVSocialLib::getUserData(int, const std::string& ids, bool flag)
{
    if (!m_pVKUser)
        return OnRequestFailure(-1, "m_pVKUser NULL"), 0;
    return m_pVKUser->GetUserData(ids, "uid,first_name,last_name,sex,photo", flag);
}

int VKCVSocialLib::postToWall(const std::string& ownerId, const std::string& message, const std::string& attachment,
                              const std::string& secondAttachment)
{
    if (!m_pVKUser)
        return OnRequestFailure(-1, "m_pVKUser NULL"), 0;
    return m_pVKUser->PostToWall(ownerId, message, attachment, secondAttachment);
}

int VKCVSocialLib::getAvatar(const std::string& id, int32_t size)
{
    if (!m_pVKUser)
        return OnRequestFailure(-1, "m_pVKUser NULL"), 0;
    return m_pVKUser->GetAvatar(id, size);
}

int VKCVSocialLib::postPhotoToWall(const std::string& photo, const std::string& owner)
{
    if (!m_pVKUser)
        return OnRequestFailure(-1, "m_pVKUser NULL"), 0;
    return m_pVKUser->PostPhotoToWall(photo, owner);
}

void VKCVSocialLib::OnNetworkError()
{
    if (SNSRequestState* current = Current())
        current->fail("VKSocialLib::OnNetworkError");
}

void VKCVSocialLib::OnRequestTimeout(int kind)
{
    if (kind == 16 || kind == 115)
        return;
    if (SNSRequestState* current = Current())
        current->fail("VKCVSocialLib::OnRequestTimeout\n");
}

void VKCVSocialLib::OnRequestSuccess(int kind, const char*, int32_t)
{
    SNSRequestState* current = Current();
    if (!current || current->network != CVWTManager::kVkNetwork)
        return;
    const int type = current->requestType;
    const bool matches =
        (kind == VKLogin::kAuthorizeKind && type == SNS_REQUEST_TYPE_LOGIN) ||
        (kind == VKLogin::kLogoutKind && type == SNS_REQUEST_TYPE_LOGOUT) ||
        (kind == VKUserFriend::kFriendsKind && type == SNS_REQUEST_TYPE_FRIENDS) ||
        ((kind == 231 || kind == VKUser::kWallPostKind) &&
         (type == SNS_REQUEST_TYPE_POST_TO_WALL || type == SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG ||
          type == SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL ||
          type == SNS_REQUEST_TYPE_POST_TO_FRIENDS_WALL_WITHOUTDIALOG));
    if (matches)
        current->finish();
}

void VKCVSocialLib::OnRequestFailure(int, const std::string& reason)
{
    if (SNSRequestState* current = Current())
    {
        current->resultString = "VKCVSocialLib::OnRequestFailure\n Reason:" + reason;
        current->status = SNS_REQUEST_STATUS_ERROR;
    }
}

void VKCVSocialLib::OnPhotoUploaded(const std::string& answer)
{
    if (m_pVKUser)
        m_pVKUser->ProcessPostPhotoToServerJSON(answer);
}

}  // namespace sociallib
