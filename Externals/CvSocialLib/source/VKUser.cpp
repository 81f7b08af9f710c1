#include "sociallib/VKUser.h"

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/Utils.h"
#include "sociallib/VKCVSocialLib.h"
#include "sociallib/VKiOSCVSocialLib.h"

#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"

#include <map>

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

constexpr int kVk = CLIENT_SNS_VK;

/// Values go into addresses percent-encoded, so that no value can add keys of its own (a blank, '&' or '#').
std::string Escaped(const std::string& value)
{
    std::string out;
    cvwebtools::UrlEncode(value, out);
    return out;
}

std::string Token()
{
    return Escaped(VKCVSocialLib::getInstance()->m_accessToken);
}

ClientSNSInterface& Facade()
{
    return *ClientSNSInterface::getInstance();
}

/// The handlers' common start: the current request when it is VK's of `type`, else none.
bool Guard(int type)
{
    return Facade().isCurrentActiveRequest(kVk, type);
}

SNSRequestState* Target()
{
    return Facade().getCurrentActiveRequestState();
}

/// Parses an answer; the request fails with `errorText` for one that holds "error" and with `parseText` for one
/// that does not parse.
bool Parse(const std::string& answer, Json::Value& root, const char* errorText, const char* parseText)
{
    if (answer.find("error") != std::string::npos)
    {
        VKWebComponent::SetRequestError(Target(), errorText);
        return false;
    }
    if (!json::Parse(answer, root))
    {
        VKWebComponent::SetRequestError(Target(), parseText);
        return false;
    }
    return true;
}

/// A JSON number held as a signed 32-bit integer, in decimal; none for anything else.
std::optional<std::string> IntegerText(const Json::Value& value)
{
    if (!value.isInt() || value.isBool())
        return std::nullopt;
    char digits[40];
    return std::string(Utils::intToString(value.asInt(), digits, 10));
}

std::optional<std::string> Text(const Json::Value& value)
{
    return value.isString() ? std::optional(value.asString()) : std::nullopt;
}

const Json::Value& ResponseArray(const Json::Value& root)
{
    static const Json::Value kNone;
    const Json::Value& response = json::Member(root, "response");
    return response.isArray() ? response : kNone;
}

using Pictures = std::map<std::string, DynamicDataBuffer>;

/// Fetches the pictures on a thread of its own and hands them to the request `requestId` on the library's thread.
void FetchThen(std::vector<std::thread>& workers, int32_t requestId, std::vector<std::string> urls,
               std::function<void(SNSRequestState&, const Pictures&)> done)
{
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
    ClientSNSInterface* facade = &Facade();
    workers.emplace_back([facade, requestId, urls = std::move(urls), done] {
        auto pictures = std::make_shared<Pictures>();
        for (const std::string& url : urls)
            if (!pictures->contains(url))
                pictures->emplace(url, Utils::downloadToBuffer(url));
        facade->postCompletion(requestId, [pictures, done](SNSRequestState& state) { done(state, *pictures); });
    });
}

std::vector<std::thread> s_fetches;

/// The records of a user-data or friends-data answer; with `download`, the pictures are fetched and the request
/// ends when they are there.
void ProcessUserRecords(const std::string& answer, int type, bool download, const char* parseText,
                        const char* noResponseText)
{
    if (!Guard(type))
        return;
    Json::Value root;
    if (!Parse(answer, root, parseText, parseText))
        return;
    SNSRequestState* target = Target();
    if (!target)
        return;
    target->resultList.clear();
    target->resultKind = SNS_RESULT_LIST;
    const Json::Value& response = ResponseArray(root);
    if (response.isNull())
        return VKWebComponent::SetRequestError(target, noResponseText);

    std::vector<std::pair<std::string, std::map<std::string, std::string>>> records;
    std::vector<std::string> urls;
    for (const Json::Value& element : response)
    {
        const std::optional<std::string> id = IntegerText(json::Member(element, "uid"));
        if (!id)
            continue;
        std::map<std::string, std::string> fields = {{"id", *id}};
        std::string name = Text(json::Member(element, "first_name")).value_or("");
        if (const std::optional<std::string> last = Text(json::Member(element, "last_name")))
            name += (name.empty() ? "" : " ") + *last;
        if (!name.empty())
            fields["name"] = name;
        if (const Json::Value& sex = json::Member(element, "sex"); sex.isInt() && !sex.isBool())
            fields["gender"] = sex.asInt() == 1 ? "female" : "male";
        for (const char* field : {"photo", "photo_medium", "photo_big"})
            if (const std::optional<std::string> url = Text(json::Member(element, field)))
            {
                fields["picture"] = *url;
                if (download)
                    urls.push_back(*url);
                break;
            }
        records.emplace_back(*id, std::move(fields));
    }
    auto store = [records, download](SNSRequestState& state, const Pictures& pictures) {
        for (const auto& [id, fields] : records)
        {
            const auto picture = fields.find("picture");
            if (download && picture != fields.end())
            {
                const auto found = pictures.find(picture->second);
                state.resultUserData.try_emplace(id, fields,
                                                 found != pictures.end() ? found->second : DynamicDataBuffer());
            }
            else
                state.resultUserData.try_emplace(id, fields);
        }
        state.finish();
    };
    if (urls.empty())
        return store(*target, {});
    FetchThen(s_fetches, target->id, std::move(urls), store);
}

}  // namespace

VKUser::~VKUser()
{
    if (m_upload.joinable())
        m_upload.join();
    for (std::thread& worker : s_fetches)
        worker.join();
    s_fetches.clear();
}

bool VKUser::GetProfiles(int kind, const std::string& userIds, const std::string& fields,
                         const std::string& screenNames, const std::string& nameCase)
{
    std::string url = VKCVSocialLib::apiUrl() + "/method/getProfiles?";
    url += !screenNames.empty() ? "domains=" + Escaped(screenNames) : "uids=" + Escaped(userIds);
    if (!fields.empty())
        url += "&fields=" + Escaped(fields);
    if (!nameCase.empty())
        url += "&name_case=" + Escaped(nameCase);
    return SendRequest(kind, this, url, "");
}

bool VKUser::GetNames(int kind, const std::string& userIds)
{
    return GetProfiles(kind, userIds, "first_name,last_name", "", "");
}

bool VKUser::GetCountry(const std::string& userIds)
{
    return GetProfiles(kCountryKind, userIds, "country", "", "");
}

bool VKUser::GetAvatar(const std::string& userId, int32_t size)
{
    const char* field = size == SNS_AVATAR_MEDIUM  ? "photo_medium"
                        : size == SNS_AVATAR_LARGE ? "photo_big"
                        : size == SNS_AVATAR_SMALL ? "photo"
                                                   : nullptr;
    if (!field)
    {
        VKCVSocialLib::getInstance()->OnRequestFailure(-1, "PhotoSizeError");
        return false;
    }
    return GetProfiles(kAvatarKind, userId, field, "", "");
}

bool VKUser::GetUserData(const std::string& userIds, const std::string& fields, bool downloadPictures)
{
    m_downloadAvatars = downloadPictures;
    return GetProfiles(kUserDataKind, userIds, fields, "", "");
}

bool VKUser::PostToWall(const std::string& ownerId, const std::string& message, const std::string& attachment,
                        const std::string& secondAttachment)
{
    std::string body = "owner_id=" + Escaped(ownerId) + "&access_token=" + Token();
    if (!attachment.empty())
        body +=
            "&attachments=" + Escaped(attachment) + (secondAttachment.empty() ? "" : "," + Escaped(secondAttachment));
    else if (!secondAttachment.empty())
        body += "&attachments=" + Escaped(secondAttachment);
    body += "&message=" + Escaped(message);
    return SendRequest(kWallPostKind, this, VKCVSocialLib::apiUrl() + "/method/wall.post", body);
}

bool VKUser::PostPhotoToWall(const std::string& photoUrl, const std::string& wallOwnerId)
{
    m_photoUrl = photoUrl;
    m_wallOwnerId = wallOwnerId;
    return GetWallUploadServer();
}

bool VKUser::GetWallUploadServer()
{
    return SendRequest(kUploadServerKind, this,
                       VKCVSocialLib::apiUrl() + "/method/photos.getWallUploadServer?access_token=" + Token(), "");
}

bool VKUser::SaveWallPhoto(const std::string& server, const std::string& photo, const std::string& hash)
{
    if (server.empty() || photo.empty() || hash.empty())
    {
        // The receipt names no photo to save: the request ends here rather than waiting for ever.
        SetRequestError(Target(), "VKUser::ProcessPostPhotoToServerJSON : Error parsing JSON");
        return false;
    }
    const std::string body = "server=" + Escaped(server) + "&photo=" + Escaped(photo) + "&hash=" + Escaped(hash) +
                             "&uid=" + Escaped(m_wallOwnerId) + "&access_token=" + Token();
    return SendRequest(kSaveWallPhotoKind, this, VKCVSocialLib::apiUrl() + "/method/photos.saveWallPhoto", body);
}

void VKUser::OnUpdateResponse(int kind, std::string& answer, bool success)
{
    VKWebComponent::OnUpdateResponse(kind, answer, success);
}

bool VKUser::OnUpdateSuccess(int kind, std::string& answer)
{
    switch (kind)
    {
    case kNameKind: ProcessNameFromJSON(answer); break;
    case kAvatarKind: ProcessAvatarUrlFromJSON(answer); break;
    case kUploadServerKind:
        if (ProcessUploadServerFromJSON(answer) && !UploadPhotoToServer())
            SetRequestError(Target(), "VKUser::ProcessAvatarUrlFromJSON : Error parsing JSON");
        break;
    case kUserNamesKind: ProcessUserNamesFromJSON(answer); break;
    case kUserDataKind: ProcessUserDataFromJSON(answer); break;
    case kSaveWallPhotoKind: ProcessSaveWallPhotoJSON(answer); break;
    default: break;
    }
    VKCVSocialLib::getInstance()->OnRequestSuccess(kind, nullptr, 0);
    return true;
}

bool VKUser::OnUpdateFailure(int kind, std::string& answer)
{
    VKWebComponent::OnUpdateFailure(kind, answer);
    return false;
}

void VKUser::ProcessNameFromJSON(const std::string& answer)
{
    if (!Guard(SNS_REQUEST_TYPE_NAME))
        return;
    Json::Value root;
    if (!Parse(answer, root, "VKUser::ProcessAvatarUrlFromJSON : Error parsing JSON",
               "VKUser::ProcessNameFromJSON : Error parsing JSON"))
        return;
    SNSRequestState* target = Target();
    if (!target)
        return;
    target->resultKind = SNS_RESULT_STRING;
    target->resultString.clear();
    const Json::Value& response = ResponseArray(root);
    if (response.isNull())
        return SetRequestError(target, "VKUser::ProcessNameFromJSON : Error parsing JSON");  // else it would wait
    if (!response.empty())
        target->resultString = Text(json::Member(response[0], "first_name")).value_or("") + " " +
                               Text(json::Member(response[0], "last_name")).value_or("");
    target->finish();
}

void VKUser::ProcessUserNamesFromJSON(const std::string& answer)
{
    constexpr const char* kText = "VKUser::ProcessUserNamesFromJSON : Error parsing JSON";
    if (!Guard(SNS_REQUEST_TYPE_USER_NAMES))
        return;
    Json::Value root;
    if (!Parse(answer, root, kText, kText))
        return;
    SNSRequestState* target = Target();
    if (!target)
        return;
    target->resultNames.clear();
    const Json::Value& response = ResponseArray(root);
    if (response.isNull())
        return SetRequestError(target, kText);
    for (const Json::Value& element : response)
    {
        const std::optional<std::string> id = IntegerText(json::Member(element, "uid"));
        if (!id)
            continue;
        std::string name = Text(json::Member(element, "first_name")).value_or("");
        if (const std::optional<std::string> last = Text(json::Member(element, "last_name")))
            name += " " + *last;
        target->resultNames.try_emplace(*id, name);
    }
    target->finish();
}

void VKUser::ProcessAvatarUrlFromJSON(const std::string& answer)
{
    constexpr const char* kText = "VKUser::ProcessAvatarUrlFromJSON : Error parsing JSON";
    if (!Guard(SNS_REQUEST_TYPE_AVATAR))
        return;
    Json::Value root;
    if (!Parse(answer, root, kText, kText))
        return;
    SNSRequestState* target = Target();
    const Json::Value& response = ResponseArray(root);
    if (!target || response.isNull())
        return SetRequestError(target, "VKUser::ProcessAvatarUrlFromJSON -> Error parsing JSON");
    if (response.empty())
        return SetRequestError(target,
                               "VKUser::ProcessAvatarUrlFromJSON : Error parsing JSON json_root['response'].size()<=0");
    struct Field
    {
        const char* name;
        int32_t size;
        const char* wrongSize;
    };
    static const Field kFields[] = {
        {"photo", SNS_AVATAR_SMALL,
         "VKUser::ProcessAvatarUrlFromJSON -> ELSE currentSnsRequest->m_intData == SNS_AVATAR_SMALL \n requested "
         "different size of photo"},
        {"photo_medium", SNS_AVATAR_MEDIUM,
         "VKUser::ProcessAvatarUrlFromJSON -> ELSE currentSnsRequest->m_intData == SNS_AVATAR_MEDIUM \n requested "
         "different size of photo"},
        {"photo_big", SNS_AVATAR_LARGE,
         "VKUser::ProcessAvatarUrlFromJSON -> currentSnsRequest->m_intData == SNS_AVATAR_LARGE \n requested "
         "different size of photo"},
    };
    for (const Field& field : kFields)
    {
        const std::optional<std::string> url = Text(json::Member(response[0], field.name));
        if (!url)
            continue;
        if (target->m_intData != field.size)
            return SetRequestError(target, field.wrongSize);
        return FetchThen(s_fetches, target->id, {*url}, [url](SNSRequestState& state, const Pictures& pictures) {
            const auto found = pictures.find(*url);
            state.resultData = found != pictures.end() ? found->second : DynamicDataBuffer();
            state.finish();
        });
    }
    SetRequestError(target,
                    "VKUser::ProcessAvatarUrlFromJSON -> ELSE currentSnsRequest->m_intData == SNS_AVATAR_LARGE");
}

void VKUser::ProcessUserDataFromJSON(const std::string& answer)
{
    ProcessUserRecords(answer, SNS_REQUEST_TYPE_USER_DATA, m_downloadAvatars,
                       "VKUser::ProcessUserDataFromJSON : Error parsing JSON",
                       "VKUser::ProcessNameFromJSON -> Error parsing JSON");
}

bool VKUser::ProcessUploadServerFromJSON(const std::string& answer)
{
    Json::Value root;
    if (!Parse(answer, root, "VKUser::ProcessAvatarUrlFromJSON : Error parsing JSON",
               "VKUser::ProcessUploadServerFromJSON : Error parsing JSON"))
        return false;
    const Json::Value& response = json::Member(root, "response");
    if (!response.isObject())
    {
        SetRequestError(Target(), "VKUser::ProcessUploadServerFromJSON -> Error parsing JSON");
        return false;
    }
    const std::optional<std::string> url = Text(json::Member(response, "upload_url"));
    if (!url)
    {
        SetRequestError(Target(), "VKUser::ProcessUploadServerFromJSON -> Error parsing upload_url field from JSON");
        return false;
    }
    m_uploadUrl = *url;
    return true;
}

bool VKUser::UploadPhotoToServer()
{
    if (m_upload.joinable())
        m_upload.join();
    SNSRequestState* target = Target();
    if (!target)
        return false;
    // The upload takes up to a minute: it runs beside the game, and its receipt comes back on the library's thread.
    ClientSNSInterface* facade = &Facade();
    m_upload = std::thread([facade, requestId = target->id, photo = m_photoUrl, upload = m_uploadUrl] {
        std::string receipt;
        vkUploadPhoto(receipt, photo, upload);
        facade->postCompletion(requestId, [receipt](SNSRequestState& state) {
            if (receipt.empty())
                return SetRequestError(&state, "VKUser::ProcessAvatarUrlFromJSON : Error parsing JSON");
            VKCVSocialLib::getInstance()->OnPhotoUploaded(receipt);
        });
    });
    return true;
}

void VKUser::ProcessPostPhotoToServerJSON(const std::string& receipt)
{
    Json::Value root;
    if (!Parse(receipt, root, "VKUser::ProcessPostPhotoToServerJSON : Error parsing JSON",
               "VKUser::ProcessPostPhotoToServerJSON : Error parsing JSON"))
        return;
    const std::optional<std::string> server = IntegerText(json::Member(root, "server"));
    if (!server)
        return SetRequestError(Target(), "VKUser::ProcessPostPhotoToServerJSON : Error No \"server\" param");
    const std::optional<std::string> photo = Text(json::Member(root, "photo"));
    if (!photo)
        return SetRequestError(Target(), "VKUser::ProcessPostPhotoToServerJSON : Error No \"photo\" param");
    const std::optional<std::string> hash = Text(json::Member(root, "hash"));
    if (!hash)
        return SetRequestError(Target(), "VKUser::ProcessPostPhotoToServerJSON : Error No \"hash\" param");
    SaveWallPhoto(*server, *photo, *hash);
}

void VKUser::ProcessSaveWallPhotoJSON(const std::string& answer)
{
    constexpr const char* kText = "VKUser::ProcessSaveWallPhotoJSON : Error parsing JSON";
    Json::Value root;
    if (!Parse(answer, root, kText, kText))
        return;
    const Json::Value& response = ResponseArray(root);
    if (response.isNull())
        return SetRequestError(Target(), kText);
    if (response.empty() || !response[0].isObject())
        return SetRequestError(Target(),
                               "VKUser::ProcessSaveWallPhotoJSON : Error array member does not contain an object");
    const std::optional<std::string> id = Text(json::Member(response[0], "id"));
    SNSRequestState* target = Target();
    if (!id || !target)
        return SetRequestError(target, "VKUser::ProcessSaveWallPhotoJSON : Error No \"id\" param inside array");
    target->resultString = *id;
    target->finish();
}

// VKUserFriend

bool VKUserFriend::GetFriends(int kind, bool downloadPictures, const std::string& userId, const std::string& fields,
                              const std::string& nameCase, int count, int offset, int listId, const std::string& order)
{
    m_downloadAvatars = downloadPictures;
    VKCVSocialLib* vk = VKCVSocialLib::getInstance();
    std::string url =
        VKCVSocialLib::apiUrl() + "/method/friends.get?uid=" + Escaped(userId.empty() ? vk->m_userId : userId);
    if (!fields.empty())
        url += "&fields=" + Escaped(fields);
    if (!nameCase.empty())
        url += "&name_case=" + Escaped(nameCase);
    if (count != -1)
        url += "&count=" + std::to_string(count);
    if (offset != -1)
        url += "&offset=" + std::to_string(offset);
    if (listId != -1)
        url += "&lid=" + std::to_string(listId);
    if (!order.empty())
        url += "&order=" + Escaped(order);
    url += "&access_token=" + Token();
    return SendRequest(kind, this, url, "");
}

bool VKUserFriend::GetAppUsers(bool downloadPictures)
{
    m_downloadAvatars = downloadPictures;
    return SendRequest(kAppUsersKind, this,
                       VKCVSocialLib::apiUrl() + "/method/friends.getAppUsers?access_token=" + Token(), "");
}

bool VKUserFriend::GetNotPlayingFriends(bool downloadPictures)
{
    m_downloadAvatars = downloadPictures;
    return GetFriends(kAllFriendsFirstKind, downloadPictures, "", "", "", -1, -1, -1, "");
}

void VKUserFriend::OnUpdateResponse(int kind, std::string& answer, bool success)
{
    VKWebComponent::OnUpdateResponse(kind, answer, success);
}

bool VKUserFriend::OnUpdateSuccess(int kind, std::string& answer)
{
    switch (kind)
    {
    case kFriendsDataKind: ProcessFriendsData(answer); break;
    case kAllFriendsFirstKind:
        if (SaveFriendsList(answer))
        {
            GetAppUsers(m_downloadAvatars);
            ProcessFriendsData(answer);
        }
        break;
    case kFriendsKind:
    case kAppUsersKind: ProcessFriendsList(answer); break;
    default: break;
    }
    VKCVSocialLib::getInstance()->OnRequestSuccess(kind, nullptr, 0);
    return true;
}

bool VKUserFriend::OnUpdateFailure(int kind, std::string& answer)
{
    VKWebComponent::OnUpdateFailure(kind, answer);
    return false;
}

void VKUserFriend::ProcessFriendsList(const std::string& answer)
{
    constexpr const char* kText = "VKUserFriend::ProcessFriendsList : Error parsing JSON";
    if (!Guard(SNS_REQUEST_TYPE_FRIENDS))
        return;
    Json::Value root;
    if (!Parse(answer, root, kText, kText))
        return;
    SNSRequestState* target = Target();
    if (!target)
        return;
    target->resultList.clear();
    target->resultKind = SNS_RESULT_LIST;
    const Json::Value& response = ResponseArray(root);
    if (response.isNull())
        return SetRequestError(target, "VKUser::ProcessNameFromJSON -> Error parsing JSON");
    std::vector<std::string> ids;
    for (const Json::Value& element : response)
        if (const std::optional<std::string> id = IntegerText(element))
            ids.push_back(*id);
    if (target->m_intData == 1)
    {
        for (const std::string& saved : m_friendIds)
        {
            bool playing = false;
            for (const std::string& id : ids)
                playing = playing || saved.find(id) != std::string::npos;
            if (!playing)
                target->resultList.push_back(saved);
        }
    }
    else
        target->resultList = ids;
    target->finish();
}

void VKUserFriend::ProcessFriendsData(const std::string& answer)
{
    ProcessUserRecords(answer, SNS_REQUEST_TYPE_FRIENDS_DATA, m_downloadAvatars,
                       "VKUserFriend::ProcessFriendsData : Error parsing JSON",
                       "VKUserFriend::ProcessFriendsData -> Error parsing JSON");
}

bool VKUserFriend::SaveFriendsList(const std::string& answer)
{
    if (!Guard(SNS_REQUEST_TYPE_FRIENDS))
        return true;
    m_friendIds.clear();
    Json::Value root;
    if (!json::Parse(answer, root))
    {
        SetRequestError(Target(), "VKUserFriend::SaveFriendsList : Error parsing JSON");
        return false;
    }
    const Json::Value& response = ResponseArray(root);
    if (response.isNull())
    {
        SetRequestError(Target(), "VKUserFriend::SaveFriendsList -> Error parsing JSON");
        return false;
    }
    for (const Json::Value& element : response)
        if (const std::optional<std::string> id = IntegerText(element))
            m_friendIds.push_back(*id);
    return true;
}

}  // namespace sociallib
