#include "sociallib/KakaoCVSocialLib.h"

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/Utils.h"

#include "cvwebtools/Json.h"

#include "host/Log.h"

#include <atomic>
#include <mutex>

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kLogSource = "sociallib";

/// "Kakao error: " and the note.
std::string KakaoError(std::string_view note)
{
    std::string text = KakaoCVSocialLib::kErrorPrefix;
    text.append(note);
    return text;
}

std::mutex s_clientMutex;
std::shared_ptr<KakaoClient> s_client;

ClientSNSInterface* Facade()
{
    return CSingleton<ClientSNSInterface>::m_instance;
}

void Complete(int32_t requestId, std::function<void(SNSRequestState&)> completion)
{
    if (ClientSNSInterface* facade = Facade())
        facade->postCompletion(requestId, std::move(completion));
}

std::optional<std::string> Text(const Json::Value& value)
{
    return value.isString() ? std::optional(value.asString()) : std::nullopt;
}

using Pictures = std::map<std::string, DynamicDataBuffer>;

/// A friend's record: "id" (unless `withId` is false), "name", "picture", and the picture's bytes when fetched.
SNSUserData Record(const Json::Value& user, bool withId, bool withImages, const Pictures& pictures)
{
    std::map<std::string, std::string> fields;
    if (withId)
        fields["id"] = user["user_id"].asString();
    fields["name"] = user["nickname"].asString();
    fields["picture"] = user["profile_image_url"].asString();
    if (!withImages)
        return SNSUserData(std::move(fields));
    const auto found = pictures.find(fields["picture"]);
    return SNSUserData(std::move(fields), found != pictures.end() ? found->second : DynamicDataBuffer());
}

bool IsFriendEntry(const Json::Value& user)
{
    return user.isObject() && Text(json::Member(user, "user_id")) && Text(json::Member(user, "nickname")) &&
           Text(json::Member(user, "profile_image_url"));
}

/// The arrays of a friends answer that a friends type names, in their order.
std::vector<const Json::Value*> FriendArrays(const Json::Value& answer, int32_t friendsType)
{
    std::vector<const char*> keys;
    if (friendsType == 0)
        keys = {"app_friends_info"};
    else if (friendsType == 1)
        keys = {"friends_info"};
    else if (friendsType == 2)
        keys = {"friends_info", "app_friends_info"};
    std::vector<const Json::Value*> arrays;
    for (const char* key : keys)
        if (const Json::Value& array = json::Member(answer, key); array.isArray())
            arrays.push_back(&array);
    return arrays;
}

}  // namespace

void setKakaoClient(std::shared_ptr<KakaoClient> client)
{
    std::lock_guard lock(s_clientMutex);
    s_client = std::move(client);
}

std::shared_ptr<KakaoClient> getKakaoClient()
{
    std::lock_guard lock(s_clientMutex);
    return s_client;
}

KakaoCVSocialLib::KakaoCVSocialLib() : m_client(getKakaoClient()) {}

KakaoCVSocialLib::~KakaoCVSocialLib()
{
    if (m_fetch.joinable())
        m_fetch.join();
}

void KakaoCVSocialLib::initWithClientID(const std::string& clientId, const std::string& clientSecret)
{
    accessToken.reset();
    refreshToken.reset();
    if (!m_client)
        return;
    std::weak_ptr<KakaoCVSocialLib> weak = weak_from_this();
    ClientSNSInterface* facade = Facade();
    m_client->setUpAuthentication(clientId, clientSecret, "kakao" + clientId + "://exec", [weak, facade] {
        if (facade)
            facade->postToUpdateThread([weak] {
                if (const auto self = weak.lock())
                    self->kakaoAuthenticationDidChangeWithNotification();
            });
    });
}

void KakaoCVSocialLib::kakaoAuthenticationDidChangeWithNotification()
{
    if (!m_client || !m_client->hasAuthentication())
        return;
    accessToken = m_client->accessToken();
    refreshToken = m_client->refreshToken();
}

bool KakaoCVSocialLib::isAuthenticated()
{
    return m_client && m_client->hasAuthentication() && m_client->isAuthenticated();
}

bool KakaoCVSocialLib::handleOpenUrl(const std::string& url)
{
    return m_client && m_client->hasAuthentication() && m_client->handleOpenURL(url);
}

void KakaoCVSocialLib::authSucceded(SNSRequestState& request, bool succeeded)
{
    request.status = succeeded ? SNS_REQUEST_STATUS_DONE : SNS_REQUEST_STATUS_ERROR;
}

void KakaoCVSocialLib::logoutSucceeded(SNSRequestState& request, bool succeeded)
{
    authSucceded(request, succeeded);
}

void KakaoCVSocialLib::login()
{
    SNSRequestState* current = Facade() ? Facade()->getCurrentActiveRequestState() : nullptr;
    if (!current)
        return;
    if (!m_client || !m_client->hasAuthentication())
        return current->fail(KakaoError("there is no Kakao authentication"));
    std::shared_ptr<KakaoClient> client = m_client;
    const int32_t id = current->id;
    client->login([client, id](bool failed, KakaoClient::ErrorText error) {
        Complete(id, [client, failed, error](SNSRequestState& request) {
            if (!failed && client->hasAuthentication() && client->isAuthenticated())
                return authSucceded(request, true);
            request.resultKind = SNS_RESULT_STRING;
            request.resultString = KakaoError(error.value_or(""));
            request.status = SNS_REQUEST_STATUS_ERROR;
        });
    });
}

SNSRequestState* KakaoCVSocialLib::currentWithLocalUser()
{
    SNSRequestState* current = Facade() ? Facade()->getCurrentActiveRequestState() : nullptr;
    if (current && (!m_client || !m_client->hasLocalUser()))
    {
        current->fail(KakaoError("there is no Kakao local user"));
        return nullptr;
    }
    return current;
}

void KakaoCVSocialLib::logout()
{
    SNSRequestState* current = currentWithLocalUser();
    if (!current)
        return;
    const int32_t id = current->id;
    m_client->logoutUser([id](bool success, KakaoClient::ErrorText error) {
        Complete(id, [success, error](SNSRequestState& request) {
            if (error)
                return request.fail(KakaoError(*error));
            logoutSucceeded(request, success);
        });
    });
}

void KakaoCVSocialLib::loadProfileFor(ProfileAnswer kind)
{
    SNSRequestState* current = currentWithLocalUser();
    if (!current)
        return;
    const int32_t id = current->id;
    const bool withImages = current->withImages;
    m_client->loadProfile([id, kind, withImages](std::optional<Json::Value> answer, bool, KakaoClient::ErrorText) {
        const Json::Value root = answer.value_or(Json::Value());
        const Json::Value& status = json::Member(root, "status");
        const bool ok = root.isObject() && status.isInt() && status.asInt() == 0;
        const std::optional<std::string> userId = Text(json::Member(root, "user_id"));
        const std::optional<std::string> nickname = Text(json::Member(root, "nickname"));
        const std::optional<std::string> picture = Text(json::Member(root, "profile_image_url"));
        // The picture is fetched here, on the client's thread, before the answer moves on.
        Pictures pictures;
        if (ok && picture && !picture->empty() &&
            (kind == ProfileAnswer::UserAvatar || (kind == ProfileAnswer::UserData && withImages)))
            pictures.emplace(*picture, Utils::downloadToBuffer(*picture));
        Complete(id, [kind, ok, userId, nickname, picture, root, pictures](SNSRequestState& request) {
            switch (kind)
            {
            case ProfileAnswer::UserId:
                if (!ok || !userId)
                    return authSucceded(request, false);
                request.resultString = *userId;
                break;
            case ProfileAnswer::UserName:
                if (!ok || !nickname)
                    return authSucceded(request, false);
                request.resultString = *nickname;
                break;
            case ProfileAnswer::UserAvatar:
                if (!ok || !picture)
                    return authSucceded(request, false);
                if (const auto found = pictures.find(*picture); found != pictures.end())
                    request.resultData = found->second;
                break;
            case ProfileAnswer::UserData:
                if (!ok || !userId || !nickname || !picture)
                    return authSucceded(request, false);
                request.resultUserData.try_emplace(*userId, Record(root, true, request.withImages, pictures));
                break;
            }
            request.finish();
        });
    });
}

void KakaoCVSocialLib::loadUserId()
{
    loadProfileFor(ProfileAnswer::UserId);
}

void KakaoCVSocialLib::loadUserName()
{
    loadProfileFor(ProfileAnswer::UserName);
}

void KakaoCVSocialLib::loadUserAvatar()
{
    loadProfileFor(ProfileAnswer::UserAvatar);
}

void KakaoCVSocialLib::loadUserData()
{
    loadProfileFor(ProfileAnswer::UserData);
}

void KakaoCVSocialLib::loadFriendsFor(FriendsAnswer kind, int32_t friendsType, const std::string& joinedIds)
{
    SNSRequestState* current = currentWithLocalUser();
    if (!current)
        return;
    const int32_t id = current->id;
    const bool withImages = current->withImages;
    m_client->loadFriends([id, kind, friendsType, joinedIds, withImages](std::optional<Json::Value> answer, bool failed,
                                                                         KakaoClient::ErrorText) {
        const Json::Value root = answer.value_or(Json::Value());
        const std::vector<const Json::Value*> arrays = FriendArrays(root, kind == FriendsAnswer::Ids ? friendsType : 2);
        Pictures pictures;
        if (!failed && kind != FriendsAnswer::Ids && withImages)
            for (const Json::Value* array : arrays)
                for (const Json::Value& user : *array)
                    if (IsFriendEntry(user) && !pictures.contains(user["profile_image_url"].asString()))
                        pictures.emplace(user["profile_image_url"].asString(),
                                         Utils::downloadToBuffer(user["profile_image_url"].asString()));
        Complete(id, [kind, friendsType, joinedIds, failed, root, pictures](SNSRequestState& request) {
            if (failed)
                return authSucceded(request, false);
            if (!root.isObject())
                return request.fail(KakaoError("friendsInfo is null or it's not a dictionary"));
            if (kind != FriendsAnswer::FriendsData)
                host::Log(host::LogLevel::Debug, kLogSource, "Kakao friends answer received");
            for (const Json::Value* array : FriendArrays(root, kind == FriendsAnswer::Ids ? friendsType : 2))
                for (const Json::Value& user : *array)
                {
                    if (kind == FriendsAnswer::Ids)
                    {
                        if (const std::optional<std::string> friendId = Text(json::Member(user, "user_id")))
                            request.resultList.push_back(*friendId);
                        continue;
                    }
                    if (!IsFriendEntry(user))
                        continue;
                    const std::string friendId = user["user_id"].asString();
                    if (kind == FriendsAnswer::UserData && joinedIds.find(friendId) == std::string::npos)
                        continue;
                    request.resultUserData.try_emplace(
                        friendId, Record(user, kind == FriendsAnswer::UserData, request.withImages, pictures));
                }
            request.finish();
        });
    });
}

void KakaoCVSocialLib::loadFriends(int32_t friendsType)
{
    loadFriendsFor(FriendsAnswer::Ids, friendsType, {});
}

void KakaoCVSocialLib::loadFriendsWithIds(const std::string& joinedIds)
{
    loadFriendsFor(FriendsAnswer::UserData, 2, joinedIds);
}

void KakaoCVSocialLib::loadFriendsData(int32_t friendsType)
{
    loadFriendsFor(FriendsAnswer::FriendsData, friendsType, {});
}

void KakaoCVSocialLib::doStoryPost(const std::string& pictureUrl)
{
    SNSRequestState* current = Facade() ? Facade()->getCurrentActiveRequestState() : nullptr;
    if (!current)
        return;
    if (!m_client || !m_client->hasStoryPosting())
        return current->fail(KakaoError("there is no story-posting view"));
    Json::Value metaInfo(Json::arrayValue);
    for (const auto& [os, url] : {std::pair{"android", "custum_var=1"}, std::pair{"ios", "custum_var=2"}})
    {
        Json::Value entry(Json::objectValue);
        entry["os"] = os;
        entry["executeurl"] = url;
        metaInfo.append(entry);
    }
    // The picture is fetched beside the game; the story view opens with it, or without it when it cannot be had.
    if (m_fetch.joinable())
        m_fetch.join();
    std::shared_ptr<KakaoClient> client = m_client;
    ClientSNSInterface* facade = Facade();
    m_fetch = std::thread([client, facade, id = current->id, pictureUrl, metaInfo] {
        const DynamicDataBuffer bytes = Utils::downloadToBuffer(pictureUrl);
        std::optional<std::string> image;
        if (bytes.getLength() > 0)
            image = std::string(reinterpret_cast<const char*>(bytes.getData()), bytes.getLength());
        facade->postToUpdateThread([client, id, image, metaInfo] {
            auto answered = std::make_shared<std::atomic<bool>>(false);
            client->showStoryView(image, metaInfo, [id, answered](bool success, KakaoClient::ErrorText error) {
                if (answered->exchange(true))
                    return;  // only the first answer of a post counts
                Complete(id, [success, error](SNSRequestState& request) {
                    if (success)
                        return request.finish();
                    if (error)
                        request.resultString = *error;
                    request.resultKind = SNS_RESULT_STRING;
                    request.status = SNS_REQUEST_STATUS_ERROR;
                });
            });
        });
    });
}

void KakaoCVSocialLib::sendGameRequestToFriends(const std::string& receiverId, const std::string& message)
{
    SNSRequestState* current = currentWithLocalUser();
    if (!current)
        return;
    if (receiverId.empty())
        return current->fail(KakaoError("you didn't set any user to be invited!"));
    const int32_t id = current->id;
    m_client->sendLinkMessage(receiverId, message, [id](bool success, KakaoClient::ErrorText error) {
        Complete(id, [success, error](SNSRequestState& request) {
            if (success)
                return request.finish();
            request.fail("Request failed with " + error.value_or(""));
        });
    });
}

}  // namespace sociallib
