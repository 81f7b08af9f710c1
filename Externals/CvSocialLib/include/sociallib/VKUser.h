#pragma once

#include "sociallib/VKWebComponent.h"

#include <mutex>
#include <string>
#include <thread>

namespace sociallib
{

/// The VK API's profile requests, the avatar, the wall post and the four-step wall photo, and the reading of their
/// answers into the current request. Values go into addresses percent-encoded.
class VKUser : public VKWebComponent
{
public:
    enum Kind
    {
        kNameKind = 222,
        kCountryKind = 223,
        kAvatarKind = 224,
        kUploadServerKind = 229,
        kWallPostKind = 232,
        kUserNamesKind = 233,
        kUserDataKind = 234,
        kSaveWallPhotoKind = 235,
    };

    ~VKUser() override;

    bool GetProfiles(int kind, const std::string& userIds, const std::string& fields, const std::string& screenNames,
                     const std::string& nameCase);
    bool GetNames(int kind, const std::string& userIds);
    bool GetCountry(const std::string& userIds);
    bool GetAvatar(const std::string& userId, int32_t size);
    bool GetUserData(const std::string& userIds, const std::string& fields, bool downloadPictures);
    bool PostToWall(const std::string& ownerId, const std::string& message, const std::string& attachment,
                    const std::string& secondAttachment);
    bool PostPhotoToWall(const std::string& photoUrl, const std::string& wallOwnerId);
    bool GetWallUploadServer();
    bool SaveWallPhoto(const std::string& server, const std::string& photo, const std::string& hash);

    void OnUpdateResponse(int kind, std::string& answer, bool success) override;
    bool OnUpdateSuccess(int kind, std::string& answer) override;
    bool OnUpdateFailure(int kind, std::string& answer) override;

    void ProcessNameFromJSON(const std::string& answer);
    void ProcessUserNamesFromJSON(const std::string& answer);
    void ProcessAvatarUrlFromJSON(const std::string& answer);
    void ProcessUserDataFromJSON(const std::string& answer);
    bool ProcessUploadServerFromJSON(const std::string& answer);
    /// Starts the upload on a thread of its own; its receipt comes back through `VKCVSocialLib::OnPhotoUploaded`.
    bool UploadPhotoToServer();
    void ProcessPostPhotoToServerJSON(const std::string& receipt);
    void ProcessSaveWallPhotoJSON(const std::string& answer);

    bool m_downloadAvatars = false;
    std::string m_wallOwnerId;
    std::string m_uploadUrl;
    std::string m_photoUrl;

private:
    std::thread m_upload;  ///< the one upload in flight
};

/// The VK API's friends requests and the reading of their answers.
class VKUserFriend : public VKWebComponent
{
public:
    enum Kind
    {
        kFriendsKind = 225,
        kAppUsersKind = 226,
        kAllFriendsFirstKind = 227,
        kFriendsDataKind = 228,
    };

    bool GetFriends(int kind, bool downloadPictures, const std::string& userId, const std::string& fields,
                    const std::string& nameCase, int count, int offset, int listId, const std::string& order);
    bool GetAppUsers(bool downloadPictures);
    bool GetNotPlayingFriends(bool downloadPictures);

    void OnUpdateResponse(int kind, std::string& answer, bool success) override;
    bool OnUpdateSuccess(int kind, std::string& answer) override;
    /// Fails the current request, so that a friends request always ends.
    bool OnUpdateFailure(int kind, std::string& answer) override;

    void ProcessFriendsList(const std::string& answer);
    void ProcessFriendsData(const std::string& answer);
    bool SaveFriendsList(const std::string& answer);

    bool m_downloadAvatars = false;
    std::vector<std::string> m_friendIds;
};

}  // namespace sociallib
