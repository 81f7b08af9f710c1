#include "sociallib/SinaWeiboiOSCVSocialLib.h"

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/NetworkKeys.h"
#include "sociallib/Utils.h"

#include "cvwebtools/Json.h"

#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <cstdlib>
#include <mutex>
#include <set>

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kLogSource = "sociallib";
constexpr int kWeibo = CLIENT_SNS_SINA_WEIBO;
constexpr const char* kNoClient = "Sina Weibo iOS SNS Error: sinaWeiboManager is null!";

std::mutex s_clientMutex;
std::shared_ptr<SinaWeiboClient> s_client;
std::shared_ptr<SinaWeiboiOSCVSocialLib> s_instance;
std::string s_accessToken;

ClientSNSInterface& Facade()
{
    return *ClientSNSInterface::getInstance();
}

SNSRequestState* CurrentOfType(int type)
{
    return Facade().isCurrentActiveRequest(kWeibo, type) ? Facade().getCurrentActiveRequestState() : nullptr;
}

/// The current request when it is Sina Weibo's: an answer of this network never ends another's request.
SNSRequestState* CurrentWeibo()
{
    SNSRequestState* current = Facade().getCurrentActiveRequestState();
    return current && current->network == kWeibo ? current : nullptr;
}

void Fail(const std::string& text)
{
    if (SNSRequestState* current = CurrentWeibo())
        current->fail(text);
}

/// Whether the bytes are well-formed UTF-8: a text that is not stands for no text at all, as the platform's
/// conversion of it gives none.
bool IsUtf8(const std::string& text)
{
    size_t index = 0;
    while (index < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[index]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || index + length > text.size() || (length == 2 && lead < 0xC2))
            return false;
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t next = 1; next < length; ++next)
        {
            const auto byte = static_cast<unsigned char>(text[index + next]);
            if ((byte & 0xC0) != 0x80)
                return false;
            code = code << 6 | (byte & 0x3F);
        }
        constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        index += length;
    }
    return true;
}

std::optional<std::string> Text(const Json::Value& value)
{
    return value.isString() ? std::optional(value.asString()) : std::nullopt;
}

/// The ids of an "ids" answer: the numbers, as decimal text.
std::vector<std::string> Ids(const Json::Value& answer)
{
    const Json::Value& ids = answer.isArray() ? answer : json::Member(answer, "ids");
    std::vector<std::string> out;
    for (const Json::Value& id : json::Elements(ids))
    {
        if (id.isUInt64())
            out.push_back(std::to_string(id.asUInt64()));
        else if (id.isInt64())
            out.push_back(std::to_string(id.asInt64()));
    }
    return out;
}

using Pictures = std::map<std::string, DynamicDataBuffer>;

SNSUserData Record(const Json::Value& user, bool withId, bool withImages, const Pictures& pictures)
{
    std::map<std::string, std::string> fields;
    if (withId)
        fields["id"] = json::AsString(json::Member(user, "idstr"));
    fields["name"] = json::AsString(json::Member(user, "name"));
    fields["gender"] = Text(json::Member(user, "gender")).value_or("");
    const std::string picture = json::AsString(json::Member(user, "profile_image_url"));
    fields["picture"] = picture;
    if (withImages)
    {
        const auto found = pictures.find(picture);
        return SNSUserData(std::move(fields), found != pictures.end() ? found->second : DynamicDataBuffer());
    }
    return SNSUserData(std::move(fields));
}

/// The pictures that an answer for a request of this kind names, fetched on the calling (client's) thread.
Pictures FetchPictures(int type, bool withImages, int32_t avatarSize, const std::optional<Json::Value>& answer)
{
    Pictures pictures;
    if (!answer)
        return pictures;
    auto fetch = [&](const Json::Value& url) {
        if (url.isString() && !pictures.contains(url.asString()))
            pictures.emplace(url.asString(), Utils::downloadToBuffer(url.asString()));
    };
    if (type == SNS_REQUEST_TYPE_AVATAR)
        fetch(json::Member(*answer, avatarSize != SNS_AVATAR_SMALL ? "avatar_large" : "profile_image_url"));
    else if (type == SNS_REQUEST_TYPE_USER_DATA && withImages)
        fetch(json::Member(*answer, "profile_image_url"));
    else if (type == SNS_REQUEST_TYPE_FRIENDS_DATA && withImages)
        for (const Json::Value& user : json::Elements(json::Member(*answer, "users")))
            fetch(json::Member(user, "profile_image_url"));
    return pictures;
}

std::string RedirectUri()
{
    const char* base = std::getenv("SPEEDHALL_WEIBO_URL");
    return base && *base ? std::string(base) + SinaWeiboiOSCVSocialLib::kRedirectPath : std::string();
}

}  // namespace

void setSinaWeiboClient(std::shared_ptr<SinaWeiboClient> client)
{
    std::lock_guard lock(s_clientMutex);
    s_client = std::move(client);
}

std::shared_ptr<SinaWeiboClient> getSinaWeiboClient()
{
    std::lock_guard lock(s_clientMutex);
    return s_client;
}

std::shared_ptr<SinaWeiboiOSCVSocialLib> SinaWeiboiOSCVSocialLib::instance()
{
    return s_instance;
}

void SinaWeiboiOSCVSocialLib::reset()
{
    s_instance.reset();
    s_accessToken.clear();
}

SinaWeiboiOSCVSocialLib::SinaWeiboiOSCVSocialLib(std::shared_ptr<SinaWeiboClient> client) : m_client(std::move(client))
{
}

void SinaWeiboiOSCVSocialLib::later(std::function<void()> work)
{
    std::weak_ptr<SinaWeiboiOSCVSocialLib> weak = weak_from_this();
    if (ClientSNSInterface* facade = CSingleton<ClientSNSInterface>::m_instance)
        facade->postToUpdateThread([weak, work] {
            if (weak.lock())
                work();
        });
}

void SinaWeiboiOSCVSocialLib::init()
{
    if (!m_client)
        return;
    const NetworkKeys keys = getNetworkKeys();
    m_client->setUp(keys.sinaWeiboAppId, keys.sinaWeiboAppSecret, RedirectUri(), this);
    // The stored log-in: the keychain's, else one that an older build kept in the user defaults, which moves.
    std::optional<std::string> stored = host::Keychain().GetString(kAuthDataItem);
    if (!stored)
    {
        stored = host::UserDefaults().GetString(kAuthDataItem);
        if (stored)
        {
            host::Keychain().SetString(kAuthDataItem, *stored);
            host::UserDefaults().Remove(kAuthDataItem);
        }
    }
    Json::Value record;
    if (stored && json::Parse(*stored, record))
    {
        const std::optional<std::string> token = Text(json::Member(record, "AccessTokenKey"));
        const Json::Value& date = json::Member(record, "ExpirationDateKey");
        const std::optional<std::string> user = Text(json::Member(record, "UserIDKey"));
        if (token && date.isNumeric() && user)
            m_client->setLogIn(*token, json::AsInt64(date), *user);
    }
    isLoggedIn = m_client->isLoggedIn();
    if (isLoggedIn)
        initToken();
}

void SinaWeiboiOSCVSocialLib::initToken()
{
    const std::optional<std::string> token = m_client ? m_client->accessToken() : std::nullopt;
    if (!token)
        return;
    _sessionKey = m_client->refreshToken().value_or("");
    s_accessToken = *token;
    _expirationDate = m_client->expirationDate();
    _currentUserId = m_client->userID().value_or("");
    host::LogFormat(host::LogLevel::Debug, kLogSource, "Sina Weibo user %s, expires at %lld", _currentUserId.c_str(),
                    static_cast<long long>(_expirationDate));
    isLoggedIn = true;
    storeAuthData();
}

void SinaWeiboiOSCVSocialLib::storeAuthData()
{
    Json::Value record(Json::objectValue);
    record["AccessTokenKey"] = m_client->accessToken().value_or("");
    record["ExpirationDateKey"] = Json::Int64(m_client->expirationDate());
    record["UserIDKey"] = m_client->userID().value_or("");
    host::Keychain().SetString(kAuthDataItem, json::Write(record));
}

void SinaWeiboiOSCVSocialLib::removeAuthData()
{
    host::Keychain().Remove(kAuthDataItem);
    host::UserDefaults().Remove(kAuthDataItem);
}

bool SinaWeiboiOSCVSocialLib::handleOpenURL(const std::string& url)
{
    return m_client && CurrentOfType(SNS_REQUEST_TYPE_LOGIN) && m_client->handleOpenURL(url);
}

bool SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_isLoggedIn()
{
    isLoggedIn = m_client && m_client->isLoggedIn();
    return isLoggedIn;
}

void SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_login()
{
    if (!m_client)
        return Fail(kNoClient);
    m_client->logIn();
}

void SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_logout()
{
    isLoggedIn = false;
    if (!m_client)
        return Fail(kNoClient);
    m_client->logOut();
}

void SinaWeiboiOSCVSocialLib::send(const std::string& path, const std::map<std::string, std::string>& parameters,
                                   const std::string& method)
{
    SNSRequestState* current = Facade().getCurrentActiveRequestState();
    if (!m_client)
        return Fail(kNoClient);
    if (!current)
        return;
    ClientSNSInterface* facade = &Facade();
    const int32_t id = current->id;
    const int type = current->requestType;
    const bool withImages = current->withImages;
    const int32_t size = current->m_intData;
    const std::string userId = _currentUserId;
    m_client->request(
        path, parameters, method,
        [facade, id, type, withImages, size, userId](std::optional<Json::Value> answer,
                                                     std::optional<SinaWeiboClient::RestError> error) {
            Pictures pictures = error ? Pictures() : FetchPictures(type, withImages, size, answer);
            facade->postCompletion(id, [answer, error, pictures = std::move(pictures), userId](SNSRequestState& state) {
                if (!error)
                    return requestDidFinish(state, answer, pictures, userId);
                std::string text = error->description.value_or("");
                if (error->errorMsg)
                    text += " " + *error->errorMsg;
                host::LogFormat(host::LogLevel::Debug, kLogSource, "Sina Weibo iOS SNS ERROR: %s", text.c_str());
                state.fail(text);
            });
        });
}

void SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_postToWallWithoutDialog()
{
    // An empty picture address is sent; one that is no text cannot be.
    if (!IsUtf8(dialogPictureUrl))
        return Fail("Sina Weibo iOS SNS Error: The image or message is null!");
    std::map<std::string, std::string> parameters;
    parameters["url"] = dialogPictureUrl;
    parameters["status"] = dialogDescription + " " + dialogLink;
    send("statuses/upload_url_text.json", parameters, "POST");
}

void SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_getFriends()
{
    send("friendships/friends/ids.json", {}, "GET");
}

void SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_getFriendsDataWithPage(int32_t page, int32_t pageSize)
{
    send("friendships/friends.json",
         {{"cursor", std::to_string(page)}, {"count", std::to_string(pageSize)}, {"uid", _currentUserId}}, "GET");
}

void SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_getUserData(const std::optional<std::string>& ids)
{
    std::map<std::string, std::string> parameters;
    if (ids)
        parameters["uid"] = *ids;
    send("users/show.json", parameters, "GET");
}

void SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_getMyInfo()
{
    sinaweiboiOSCVSocialLib_getUserData(_currentUserId);
}

void SinaWeiboiOSCVSocialLib::sinaweiboiOSCVSocialLib_getPicture()
{
    sinaweiboiOSCVSocialLib_getUserData(_currentUserId);
}

void SinaWeiboiOSCVSocialLib::requestDidFinish(SNSRequestState& state, const std::optional<Json::Value>& answer,
                                               const Pictures& pictures, const std::string& currentUserId)
{
    static const Json::Value kNone;
    const Json::Value& root = answer ? *answer : kNone;
    switch (state.requestType)
    {
    case SNS_REQUEST_TYPE_UID: state.resultString = currentUserId; break;
    case SNS_REQUEST_TYPE_FRIENDS:
        state.resultList = Ids(root);
        if (state.m_intData != 2)
            return;
        break;
    case SNS_REQUEST_TYPE_FRIENDS_NOT_PLAYING: {
        const std::vector<std::string> ids = Ids(root);
        const std::set<std::string> playing(ids.begin(), ids.end());
        std::erase_if(state.resultList, [&](const std::string& id) { return playing.contains(id); });
        state.requestType = SNS_REQUEST_TYPE_FRIENDS;
        break;
    }
    case SNS_REQUEST_TYPE_FRIENDS_DATA:
        state.resultUserData.clear();
        for (const Json::Value& user : json::Elements(json::Member(root, "users")))
            if (Text(json::Member(user, "idstr")) && Text(json::Member(user, "name")) &&
                Text(json::Member(user, "profile_image_url")))
                state.resultUserData.try_emplace(json::Member(user, "idstr").asString(),
                                                 Record(user, false, state.withImages, pictures));
        if (state.m_intData != 2)
            return;
        break;
    case SNS_REQUEST_TYPE_FRIENDS_NOT_PLAYING_DATA: {
        state.resultList.clear();
        const std::vector<std::string> ids = Ids(root);
        const std::set<std::string> skipped(ids.begin(), ids.end());
        state.getParamInt();
        state.readInt();
        const int32_t page = state.readInt();
        const int32_t pageSize = state.readInt();
        std::map<std::string, SNSUserData> kept;
        int64_t toSkip = pageSize > 0 && page > 1 ? int64_t(pageSize) * (page - 1) : 0;
        for (const auto& [key, user] : state.resultUserData)
        {
            if (skipped.contains(key))
                continue;
            if (toSkip > 0)
            {
                --toSkip;
                continue;
            }
            if (pageSize > 0 && static_cast<int32_t>(kept.size()) >= pageSize)
                break;
            kept.emplace(key, user);
        }
        state.resultUserData = std::move(kept);
        state.requestType = SNS_REQUEST_TYPE_FRIENDS_DATA;
        break;
    }
    case SNS_REQUEST_TYPE_USER_DATA:
        state.resultUserData.clear();
        if (root.isObject() && Text(json::Member(root, "idstr")) && Text(json::Member(root, "name")) &&
            json::Member(root, "profile_image_url").isString())
            state.resultUserData.try_emplace(root["idstr"].asString(), Record(root, true, state.withImages, pictures));
        break;
    case SNS_REQUEST_TYPE_USER_NAMES:
        state.resultNames.clear();
        if (Text(json::Member(root, "idstr")) && Text(json::Member(root, "name")))
            state.resultNames[root["idstr"].asString()] = root["name"].asString();
        break;
    case SNS_REQUEST_TYPE_NAME: state.resultString = Text(json::Member(root, "name")).value_or(""); break;
    case SNS_REQUEST_TYPE_AVATAR: {
        state.resultData.clear();
        if (!root.isObject())
            return state.fail("Sina Weibo iOS SNS Error: The response from get avatar is null!");
        const std::optional<std::string> url =
            Text(json::Member(root, state.m_intData != SNS_AVATAR_SMALL ? "avatar_large" : "profile_image_url"));
        if (!url)
            return state.fail("Sina Weibo iOS SNS Error: The avatar url is null or it's not a string!");
        if (const auto found = pictures.find(*url); found != pictures.end())
            state.resultData = found->second;
        break;
    }
    default: break;
    }
    state.finish();
}

void SinaWeiboiOSCVSocialLib::sinaweiboDidLogIn()
{
    later([this] {
        host::Log(host::LogLevel::Debug, kLogSource, "didLogIn");
        if (!m_client || !m_client->isLoggedIn())
            return;
        isLoggedIn = true;
        initToken();
        if (SNSRequestState* login = CurrentOfType(SNS_REQUEST_TYPE_LOGIN))
            login->finish();
    });
}

void SinaWeiboiOSCVSocialLib::sinaweiboLogInDidCancel()
{
    later([this] {
        if (SNSRequestState* login = CurrentOfType(SNS_REQUEST_TYPE_LOGIN))
        {
            isLoggedIn = false;
            login->fail("Sina Weibo iOS SNS Error: User canceled the login dialog!");
        }
    });
}

void SinaWeiboiOSCVSocialLib::sinaweiboLogInDidFail(const std::optional<std::string>& error)
{
    later([this, error] {
        isLoggedIn = false;
        Fail("Sina Weibo iOS SNS Error: Authentication failed!" + error.value_or(""));
    });
}

void SinaWeiboiOSCVSocialLib::sinaweiboDidLogOut()
{
    later([this] {
        host::Log(host::LogLevel::Debug, kLogSource, "didLogOut");
        removeAuthData();
    });
}

void SinaWeiboiOSCVSocialLib::sinaweiboAccessTokenInvalidOrExpired(const std::optional<std::string>&)
{
    later([this] {
        host::Log(host::LogLevel::Debug, kLogSource, "sinaweiboAccessTokenInvalidOrExpired");
        removeAuthData();
    });
}

void sinaWeiboCreateComponent()
{
    s_instance = std::make_shared<SinaWeiboiOSCVSocialLib>(getSinaWeiboClient());
    s_instance->init();
}

void sinaWeiboPostToWallWithoutDialog(const std::string& message, const std::string& link, const std::string& name,
                                      const std::string& pictureUrl, const std::string& description)
{
    if (!s_instance)
        return;
    s_instance->dialogMsg = message;
    s_instance->dialogPictureUrl = pictureUrl;
    s_instance->dialogLink = link;
    s_instance->dialogTitle = name;
    s_instance->dialogDescription = description;
    s_instance->sinaweiboiOSCVSocialLib_postToWallWithoutDialog();
}

void sinaWeiboLogin()
{
    if (s_instance)
        s_instance->sinaweiboiOSCVSocialLib_login();
}

void sinaWeiboLogout()
{
    if (s_instance)
        s_instance->sinaweiboiOSCVSocialLib_logout();
}

bool sinaWeiboIsLoggedIn()
{
    return s_instance && s_instance->sinaweiboiOSCVSocialLib_isLoggedIn();
}

void sinaWeiboGetFriends()
{
    if (s_instance)
        s_instance->sinaweiboiOSCVSocialLib_getFriends();
}

void sinaWeiboGetFriendsData(int32_t page, int32_t pageSize)
{
    if (s_instance)
        s_instance->sinaweiboiOSCVSocialLib_getFriendsDataWithPage(page, pageSize);
}

void sinaWeiboGetMyInfo()
{
    if (s_instance)
        s_instance->sinaweiboiOSCVSocialLib_getMyInfo();
}

void sinaWeiboGetUserData(const std::string& ids)
{
    if (s_instance)
        s_instance->sinaweiboiOSCVSocialLib_getUserData(ids);
}

void sinaWeiboGetAppId()
{
    if (SNSRequestState* request = CurrentOfType(SNS_REQUEST_TYPE_APP_ID))
    {
        request->resultString = getNetworkKeys().sinaWeiboAppId;
        request->finish();
    }
}

void sinaWeiboGetAvatar(int32_t size)
{
    if (SNSRequestState* request = CurrentOfType(SNS_REQUEST_TYPE_AVATAR))
        request->m_intData = size;
    if (s_instance)
        s_instance->sinaweiboiOSCVSocialLib_getPicture();
}

bool sinaWeiboHandleOpenUrl(const std::string& url)
{
    return s_instance && s_instance->handleOpenURL(url);
}

std::string sinaWeiboGetAccessToken()
{
    return s_accessToken;
}

std::string sinaWeiboGetAppSecret()
{
    return getNetworkKeys().sinaWeiboAppSecret;
}

}  // namespace sociallib
