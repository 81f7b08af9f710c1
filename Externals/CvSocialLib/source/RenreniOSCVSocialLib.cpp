#include "sociallib/RenreniOSCVSocialLib.h"

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/NetworkKeys.h"
#include "sociallib/Utils.h"

#include "cvwebtools/Json.h"

#include "host/Log.h"

#include <cmath>
#include <mutex>
#include <thread>

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kLogSource = "sociallib";
constexpr int kRenren = CLIENT_SNS_RENREN;
constexpr const char* kNullResponse = "Renren iOS SNS Error: Response is null!";
constexpr const char* kUsersField = "Renren iOS SNS Error on parsing 'users' field!";

std::mutex s_clientMutex;
std::shared_ptr<RenrenClient> s_client;
std::shared_ptr<RenreniOSCVSocialLib> s_instance;
std::string s_accessToken;
std::thread s_avatarFetch;

ClientSNSInterface& Facade()
{
    return *ClientSNSInterface::getInstance();
}

SNSRequestState* CurrentRenren()
{
    SNSRequestState* current = Facade().getCurrentActiveRequestState();
    return current && current->network == kRenren ? current : nullptr;
}

/// A user id, number or text, as exact decimal text; none for anything else.
std::optional<std::string> IdText(const Json::Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isUInt64())
        return std::to_string(value.asUInt64());
    if (value.isDouble() && value.asDouble() >= 0 && std::floor(value.asDouble()) == value.asDouble())
        return std::to_string(static_cast<unsigned long long>(value.asDouble()));
    return std::nullopt;
}

std::optional<std::string> Text(const Json::Value& value)
{
    return value.isString() ? std::optional(value.asString()) : std::nullopt;
}

using Pictures = std::map<std::string, DynamicDataBuffer>;

Pictures FetchPictures(int type, bool withImages, const std::optional<Json::Value>& answer)
{
    Pictures pictures;
    if (!answer || !withImages || type != SNS_REQUEST_TYPE_USER_DATA)
        return pictures;
    if (const std::optional<std::string> url = Text(json::Member(*answer, "head_url")))
        pictures.emplace(*url, Utils::downloadToBuffer(*url));
    return pictures;
}

}  // namespace

void setRenrenClient(std::shared_ptr<RenrenClient> client)
{
    std::lock_guard lock(s_clientMutex);
    s_client = std::move(client);
}

std::shared_ptr<RenrenClient> getRenrenClient()
{
    std::lock_guard lock(s_clientMutex);
    return s_client;
}

std::shared_ptr<RenreniOSCVSocialLib> RenreniOSCVSocialLib::instance()
{
    return s_instance;
}

void RenreniOSCVSocialLib::reset()
{
    if (s_avatarFetch.joinable())
        s_avatarFetch.join();
    s_instance.reset();
    s_accessToken.clear();
}

RenreniOSCVSocialLib::RenreniOSCVSocialLib(std::shared_ptr<RenrenClient> client) : m_client(std::move(client)) {}

void RenreniOSCVSocialLib::later(std::function<void()> work)
{
    std::weak_ptr<RenreniOSCVSocialLib> weak = weak_from_this();
    if (ClientSNSInterface* facade = CSingleton<ClientSNSInterface>::m_instance)
        facade->postToUpdateThread([weak, work] {
            if (weak.lock())
                work();
        });
}

void RenreniOSCVSocialLib::init()
{
    if (!m_client)
        return;
    const NetworkKeys keys = getNetworkKeys();
    m_client->setUp(keys.renrenApiKey, keys.renrenSecretKey, keys.renrenAppId, this);
    isLoggedIn = m_client->isLoggedIn();
    if (isLoggedIn)
        if (const std::optional<std::string> token = m_client->accessToken())
            s_accessToken = *token;
}

bool RenreniOSCVSocialLib::renreniOSCVSocialLib_isLoggedIn()
{
    return isLoggedIn && m_client && m_client->isLoggedIn() && m_client->currentUser();
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_login()
{
    if (m_client)
        m_client->showLogin("feed.publishFeed,app.getAppList");
    else if (SNSRequestState* current = CurrentRenren())
        current->fail("Renren iOS SNS Error: Authentication failed!");
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_logout()
{
    isLoggedIn = false;
    if (m_client)
        m_client->logout();
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_postToWall()
{
    if (m_client)
        m_client->showShare(dialogLink, dialogTitle, dialogMsg, dialogPictureUrl, dialogDescription);
}

void RenreniOSCVSocialLib::call(const std::map<std::string, std::string>& parameters)
{
    SNSRequestState* current = Facade().getCurrentActiveRequestState();
    if (!current)
        return;
    if (!m_client)
        return current->fail(kNullResponse);
    ClientSNSInterface* facade = &Facade();
    const int32_t id = current->id;
    const int type = current->requestType;
    const bool withImages = current->withImages;
    m_client->call(parameters, [facade, id, type, withImages](std::optional<Json::Value> answer,
                                                              std::optional<RenrenClient::ApiError> error) {
        Pictures pictures = error ? Pictures() : FetchPictures(type, withImages, answer);
        facade->postCompletion(id, [answer, error, pictures = std::move(pictures)](SNSRequestState& state) {
            if (!error)
                return requestDidFinish(state, answer, pictures);
            std::string text = error->description.value_or("");
            if (error->errorMsg)
                text += " " + *error->errorMsg;
            host::LogFormat(host::LogLevel::Debug, kLogSource, "Renren iOS SNS ERROR: %s", text.c_str());
            state.fail(text);
        });
    });
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_postToWallWithoutDialog()
{
    call({{"method", "share.publishLink"},
          {"title", dialogTitle},
          {"url", dialogLink},
          {"desc", dialogDescription},
          {"thumb_url", dialogPictureUrl},
          {"comment", dialogMsg},
          {"page_id", ""}});
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_getFriendsWithType(int32_t kind)
{
    if (kind == 2)
        renreniOSCVSocialLib_getFriendsDataWithPage(1, 0);
    else if (kind == 0)
        renreniOSCVSocialLib_getFriendsInGame();
    else if (SNSRequestState* current = CurrentRenren())
        current->fail("Renren iOS SNS Error: unknown friends kind!");  // else the request would never end
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_getFriendsDataWithPage(int32_t page, int32_t pageSize)
{
    call({{"method", "friends.getFriends"}, {"page", std::to_string(page)}, {"pageSize", std::to_string(pageSize)}});
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_getFriendsInGame()
{
    const NetworkKeys keys = getNetworkKeys();
    call({{"method", "app.getFriendsInApp"}, {"app_id", keys.renrenAppId}, {"api_key", keys.renrenApiKey}});
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_getUserData(const std::string& id)
{
    call({{"method", "profile.getInfo"}, {"uid", id}});
}

void RenreniOSCVSocialLib::renreniOSCVSocialLib_likeObject(const std::string& id)
{
    call({{"method", "like.addUser"}, {"gid_str", id}});
}

std::optional<std::string> RenreniOSCVSocialLib::renreniOSCVSocialLib_getMyUid()
{
    const auto user = m_client ? m_client->currentUser() : std::nullopt;
    return user ? std::optional(user->id) : std::nullopt;
}

std::optional<std::string> RenreniOSCVSocialLib::renreniOSCVSocialLib_getMyName()
{
    const auto user = m_client ? m_client->currentUser() : std::nullopt;
    return user ? std::optional(user->name) : std::nullopt;
}

std::optional<std::string> RenreniOSCVSocialLib::renreniOSCVSocialLib_getPicture(int32_t size)
{
    const auto user = m_client ? m_client->currentUser() : std::nullopt;
    if (!user)
        return std::nullopt;
    return size != SNS_AVATAR_SMALL ? user->largePictureUrl : user->smallPictureUrl;
}

void RenreniOSCVSocialLib::requestDidFinish(SNSRequestState& state, const std::optional<Json::Value>& answer,
                                            const Pictures& pictures)
{
    static const Json::Value kNone;
    const Json::Value& root = answer ? *answer : kNone;
    switch (state.requestType)
    {
    case SNS_REQUEST_TYPE_FRIENDS: {
        state.resultList.clear();
        if (root.isNull())
            break;
        const Json::Value& inApp = json::Member(root, "friends_in_apps_list");
        const Json::Value& list = inApp.isNull() ? json::Member(root, "friend_list") : inApp;
        if (!list.isArray())
            return state.fail(kUsersField);
        for (const Json::Value& element : list)
        {
            const Json::Value& userId = json::Member(element, "user_id");
            if (const std::optional<std::string> id = IdText(userId.isNull() ? json::Member(element, "id") : userId))
                state.resultList.push_back(*id);
        }
        break;
    }
    case SNS_REQUEST_TYPE_FRIENDS_DATA: {
        state.resultUserData.clear();
        if (root.isNull())
            return state.fail(kNullResponse);
        if (root.isObject() && root.empty())
            break;
        const Json::Value& list = json::Member(root, "friend_list");
        if (!list.isArray())
            return state.fail(kUsersField);
        for (const Json::Value& element : list)
        {
            const std::optional<std::string> id = IdText(json::Member(element, "user_id"));
            const std::optional<std::string> name = Text(json::Member(element, "user_name"));
            const std::optional<std::string> head = Text(json::Member(element, "head_url"));
            if (id && name && head)
                state.resultUserData.try_emplace(
                    *id, std::map<std::string, std::string>{{"id", *id}, {"name", *name}, {"picture", *head}});
        }
        break;
    }
    case SNS_REQUEST_TYPE_USER_DATA: {
        state.resultUserData.clear();
        if (!root.isObject() || root.empty())
            break;
        const std::optional<std::string> id = IdText(json::Member(root, "user_id"));
        if (!id)
            return state.fail("Renren iOS SNS Error on parsing 'uid' field!");
        const std::optional<std::string> name = Text(json::Member(root, "user_name"));
        if (!name)
            return state.fail("Renren iOS SNS Error on parsing 'name' field!");
        std::map<std::string, std::string> fields = {{"id", *id}, {"name", *name}};
        const Json::Value& head = json::Member(root, "head_url");
        if (head.isString())
            fields["picture"] = head.asString();
        if (state.withImages && !head.isNull())
        {
            const auto found = head.isString() ? pictures.find(head.asString()) : pictures.end();
            state.resultUserData.try_emplace(*id, fields,
                                             found != pictures.end() ? found->second : DynamicDataBuffer());
        }
        else
            state.resultUserData.try_emplace(*id, fields);
        break;
    }
    default: break;
    }
    state.finish();
}

void RenreniOSCVSocialLib::renrenLoginSucceeded()
{
    later([this] {
        isLoggedIn = true;
        if (const std::optional<std::string> token = m_client->accessToken())
            s_accessToken = *token;
        if (Facade().isCurrentActiveRequest(kRenren, SNS_REQUEST_TYPE_LOGIN))
            Facade().getCurrentActiveRequestState()->finish();
    });
}

void RenreniOSCVSocialLib::renrenLoginCancelled()
{
    later([this] {
        isLoggedIn = false;
        if (SNSRequestState* current = CurrentRenren())
            current->fail("Renren iOS SNS Error: Authentication failed!");
    });
}

void RenreniOSCVSocialLib::renrenLoginFailed(const std::optional<std::string>& error)
{
    if (!error)
        return;
    later([this, error] {
        isLoggedIn = false;
        if (SNSRequestState* current = CurrentRenren())
            current->fail(*error);
    });
}

void RenreniOSCVSocialLib::renrenShareSucceeded()
{
    later([] {
        if (SNSRequestState* current = CurrentRenren())
            current->finish();
    });
}

void RenreniOSCVSocialLib::renrenShareCancelled()
{
    later([] {
        if (SNSRequestState* current = CurrentRenren())
        {
            current->resultString = "Share was cancelled by user";
            current->cancelled = true;
            current->userCancelled = true;
            current->status = SNS_REQUEST_STATUS_ERROR;
        }
    });
}

void renrenCreateComponent()
{
    s_instance = std::make_shared<RenreniOSCVSocialLib>(getRenrenClient());
    s_instance->init();
}

namespace
{
void Stage(const std::string& message, const std::string& link, const std::string& name, const std::string& pictureUrl,
           const std::string& description)
{
    s_instance->dialogMsg = message;
    s_instance->dialogLink = link;
    s_instance->dialogTitle = name;
    s_instance->dialogPictureUrl = pictureUrl;
    s_instance->dialogDescription = description;
}
}  // namespace

void renrenPostToWall(const std::string& message, const std::string& link, const std::string& name,
                      const std::string& pictureUrl, const std::string& description)
{
    if (!s_instance)
        return;
    Stage(message, link, name, pictureUrl, description);
    s_instance->renreniOSCVSocialLib_postToWall();
}

void renrenPostToWallWithoutDialog(const std::string& message, const std::string& link, const std::string& name,
                                   const std::string& pictureUrl, const std::string& description)
{
    if (!s_instance)
        return;
    Stage(message, link, name, pictureUrl, description);
    s_instance->renreniOSCVSocialLib_postToWallWithoutDialog();
}

void renrenLogin()
{
    if (s_instance)
        s_instance->renreniOSCVSocialLib_login();
}

void renrenLogout()
{
    if (s_instance)
        s_instance->renreniOSCVSocialLib_logout();
}

bool renrenIsLoggedIn()
{
    return s_instance && s_instance->renreniOSCVSocialLib_isLoggedIn();
}

void renrenGetFriendsWithType(int32_t kind)
{
    if (s_instance)
        s_instance->renreniOSCVSocialLib_getFriendsWithType(kind);
}

void renrenGetFriendsData(int32_t page, int32_t pageSize)
{
    if (s_instance)
        s_instance->renreniOSCVSocialLib_getFriendsDataWithPage(page, pageSize);
}

void renrenGetUid()
{
    if (SNSRequestState* current = Facade().getCurrentActiveRequestState())
    {
        current->resultString = s_instance ? s_instance->renreniOSCVSocialLib_getMyUid().value_or("") : "";
        current->finish();
    }
}

void renrenGetName()
{
    if (SNSRequestState* current = Facade().getCurrentActiveRequestState())
    {
        current->resultString = s_instance ? s_instance->renreniOSCVSocialLib_getMyName().value_or("") : "";
        current->finish();
    }
}

void renrenGetUserData(const std::string& id)
{
    if (s_instance)
        s_instance->renreniOSCVSocialLib_getUserData(id);
}

void renrenGetAppId()
{
    if (Facade().isCurrentActiveRequest(kRenren, SNS_REQUEST_TYPE_APP_ID))
    {
        SNSRequestState* current = Facade().getCurrentActiveRequestState();
        current->resultString = getNetworkKeys().renrenAppId;
        current->finish();
    }
}

void renrenGetAvatar(int32_t size)
{
    SNSRequestState* current = Facade().getCurrentActiveRequestState();
    if (!current)
        return;
    current->resultData.clear();
    const std::optional<std::string> url =
        s_instance ? s_instance->renreniOSCVSocialLib_getPicture(size) : std::nullopt;
    if (!url)
        return current->finish();
    if (s_avatarFetch.joinable())
        s_avatarFetch.join();
    ClientSNSInterface* facade = &Facade();
    s_avatarFetch = std::thread([facade, id = current->id, address = *url] {
        auto picture = std::make_shared<DynamicDataBuffer>(Utils::downloadToBuffer(address));
        facade->postCompletion(id, [picture](SNSRequestState& state) {
            state.resultData = *picture;
            state.finish();
        });
    });
}

void renrenLikeObject(const std::string& id)
{
    if (s_instance)
        s_instance->renreniOSCVSocialLib_likeObject(id);
}

std::string renrenGetAccessToken()
{
    return s_accessToken;
}

std::string renrenGetAppSecret()
{
    return getNetworkKeys().renrenSecretKey;
}

}  // namespace sociallib
