#include "sociallib/TwitteriOSCVSocialLib.h"

#include "sociallib/CSingleton.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/NetworkKeys.h"
#include "sociallib/Utils.h"

#include "cvwebtools/Json.h"
#include "cvwebtools/UrlEncoding.h"

#include "host/KeyValueStore.h"
#include "host/Log.h"

#include <mutex>

namespace sociallib
{

namespace
{

namespace json = cvwebtools::json;

constexpr const char* kLogSource = "sociallib";
constexpr int kTwitter = CLIENT_SNS_TWITTER;

std::mutex s_clientMutex;
std::shared_ptr<TwitterClient> s_client;
std::shared_ptr<TwitteriOSCVSocialLib> s_instance;

ClientSNSInterface& Facade()
{
    return *ClientSNSInterface::getInstance();
}

/// Twitter's current request of that kind, or none.
SNSRequestState* CurrentOfKind(int kind)
{
    return Facade().isCurrentActiveRequest(kTwitter, kind) ? Facade().getCurrentActiveRequestState() : nullptr;
}

/// Twitter's current request, whatever its kind; an answer of Twitter never ends another network's request.
SNSRequestState* CurrentTwitter()
{
    SNSRequestState* current = Facade().getCurrentActiveRequestState();
    return current && current->network == kTwitter ? current : nullptr;
}

void Fail(const std::string& text)
{
    if (SNSRequestState* current = CurrentTwitter())
        current->fail(text);
}

/// The pairs of an address's query.
std::map<std::string, std::string> QueryPairs(const std::string& url)
{
    const size_t question = url.find('?');
    return question == std::string::npos ? std::map<std::string, std::string>()
                                         : Utils::decodeQueryPairs(url.substr(question + 1));
}

}  // namespace

void setTwitterClient(std::shared_ptr<TwitterClient> client)
{
    std::lock_guard lock(s_clientMutex);
    s_client = std::move(client);
}

std::shared_ptr<TwitterClient> getTwitterClient()
{
    std::lock_guard lock(s_clientMutex);
    return s_client;
}

std::shared_ptr<TwitteriOSCVSocialLib> TwitteriOSCVSocialLib::instance()
{
    return s_instance;
}

void TwitteriOSCVSocialLib::reset()
{
    s_instance.reset();
}

TwitteriOSCVSocialLib::TwitteriOSCVSocialLib(std::shared_ptr<TwitterClient> client) : twitterEngine(std::move(client))
{
}

void TwitteriOSCVSocialLib::later(std::function<void()> work)
{
    std::weak_ptr<TwitteriOSCVSocialLib> weak = weak_from_this();
    if (ClientSNSInterface* facade = CSingleton<ClientSNSInterface>::m_instance)
        facade->postToUpdateThread([weak, work] {
            if (weak.lock())
                work();
        });
}

void TwitteriOSCVSocialLib::init()
{
    if (twitterEngine)
    {
        twitterEngine->setDelegate(this);
        const NetworkKeys keys = getNetworkKeys();
        twitterEngine->setConsumerKey(keys.twitterConsumerKey);
        twitterEngine->setConsumerSecret(keys.twitterConsumerSecret);
    }
    isLoggedIn = false;
    isVerifyTokenRequest = false;
    later([this] { attemptAutoLogin(); });
}

void TwitteriOSCVSocialLib::show()
{
    if (m_shown)
        return;
    m_shown = true;
    if (twitterEngine)
        twitterEngine->showLoginView();
}

void TwitteriOSCVSocialLib::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    if (twitterEngine)
        twitterEngine->hideLoginView();
}

void TwitteriOSCVSocialLib::attemptAutoLogin()
{
    CSingleton<CVSocialLib_ConnectionChecker>::GetInstance();
    if (!Utils::isNetworkReachable() || !twitterEngine || twitterEngine->hasLoginView())
    {
        isLoggedIn = false;
        Facade().setInitialized(kTwitter);
        return;
    }
    if (twitterEngine->isAuthorized() || twitterEngine->isRequestTokenValid())
    {
        verifyToken();
        return;
    }
    isLoggedIn = false;
    Facade().setInitialized(kTwitter);
}

void TwitteriOSCVSocialLib::login()
{
    CSingleton<CVSocialLib_ConnectionChecker>::GetInstance();
    if (!Utils::isNetworkReachable())
    {
        hide();
        return Fail("Twitter iOS SNS Error: No internet connection detected!");
    }
    if (twitterEngine && twitterEngine->hasLoginView())
        return show();
    if (twitterEngine && (twitterEngine->isAuthorized() || twitterEngine->isRequestTokenValid()))
    {
        verifyToken();
        return;
    }
    isLoggedIn = false;
    hide();
    Fail("Twitter iOS SNS Error: Authorization or request token failed!");
}

void TwitteriOSCVSocialLib::logout()
{
    m_cursor = "-1";
    if (twitterEngine)
    {
        twitterEngine->clearAccessToken();
        twitterEngine->clearsCookies();
    }
    clearCachedTwitterOAuthData();
    isLoggedIn = false;
    if (SNSRequestState* request = CurrentOfKind(SNS_REQUEST_TYPE_LOGOUT))
        request->finish();
}

bool TwitteriOSCVSocialLib::verifyToken()
{
    isVerifyTokenRequest = true;
    return twitterEngine && twitterEngine->checkUserCredentials().has_value();
}

bool TwitteriOSCVSocialLib::queryProfile()
{
    return twitterEngine && twitterEngine->getUserInformationFor(twitterEngine->userName()).has_value();
}

bool TwitteriOSCVSocialLib::queryFriendIds()
{
    return twitterEngine && twitterEngine->getFriendIds(twitterEngine->userName(), m_cursor).has_value();
}

bool TwitteriOSCVSocialLib::sendUpdate(const std::string& text)
{
    return twitterEngine && twitterEngine->sendUpdate(text).has_value();
}

bool TwitteriOSCVSocialLib::getUserData(const std::vector<std::string>& ids)
{
    return twitterEngine && twitterEngine->getBulkUserInformationFor(ids).has_value();
}

void TwitteriOSCVSocialLib::clearCachedTwitterOAuthData()
{
    host::Keychain().Remove(kCachedDataItem);
    host::UserDefaults().Remove(kCachedDataItem);  // where an older build kept it in the clear
}

bool TwitteriOSCVSocialLib::shouldStartLoadWithRequest(const std::string& url, const std::string& body)
{
    host::Log(host::LogLevel::Debug, kLogSource, "shouldStartLoadWithRequest");
    if (url.rfind(kCallbackUrl, 0) == 0)
    {
        host::Log(host::LogLevel::Debug, kLogSource, "CORVANTI CALLBACK");
        // The verifier is the one query value, and it counts only for the request token that this view asked for.
        const std::map<std::string, std::string> query = QueryPairs(url);
        const auto verifier = query.find("oauth_verifier");
        const auto token = query.find("oauth_token");
        const bool ours =
            token != query.end() && twitterEngine && token->second == twitterEngine->pendingRequestToken();
        if (verifier != query.end() && ours)
            twitterEngine->authorizeWithVerifier(verifier->second);
        else if (twitterEngine)
            twitterEngine->denyAuthorization();
        return false;
    }
    if (body.find("cancel=") != std::string::npos)
    {
        if (twitterEngine)
            twitterEngine->denyAuthorization();
        return false;
    }
    return true;
}

void TwitteriOSCVSocialLib::authenticated(const std::string& userName)
{
    later([this, userName] { onAuthenticated(userName); });
}

void TwitteriOSCVSocialLib::onAuthenticated(const std::string&)
{
    host::Log(host::LogLevel::Debug, kLogSource, "Twitter iOS SNS: Authenticated");
    isLoggedIn = true;
    hide();
    if (SNSRequestState* request = CurrentOfKind(SNS_REQUEST_TYPE_LOGIN))
        request->finish();
}

void TwitteriOSCVSocialLib::authenticationFailed()
{
    later([this] {
        isLoggedIn = false;
        hide();
        Fail("Twitter iOS SNS Error: Authentication failed!");
    });
}

void TwitteriOSCVSocialLib::authenticationCanceled()
{
    later([this] {
        host::Log(host::LogLevel::Debug, kLogSource, "Twitter iOS SNS: Authentication canceled");
        isLoggedIn = false;
        hide();
        Fail("Twitter iOS SNS Error: Authentication canceled!");
    });
}

void TwitteriOSCVSocialLib::storeCachedTwitterOAuthData(const std::string& data, const std::string&)
{
    host::Keychain().SetString(kCachedDataItem, data);
}

std::optional<std::string> TwitteriOSCVSocialLib::cachedTwitterOAuthDataForUsername(const std::string&)
{
    if (std::optional<std::string> stored = host::Keychain().GetString(kCachedDataItem))
        return stored;
    // A credential that an older build left in the user defaults moves into the keychain.
    std::optional<std::string> old = host::UserDefaults().GetString(kCachedDataItem);
    if (old)
    {
        host::Keychain().SetString(kCachedDataItem, *old);
        host::UserDefaults().Remove(kCachedDataItem);
    }
    return old;
}

void TwitteriOSCVSocialLib::requestSucceeded(const std::optional<std::string>& requestId)
{
    later([this, requestId] { onRequestSucceeded(requestId); });
}

void TwitteriOSCVSocialLib::onRequestSucceeded(const std::optional<std::string>& requestId)
{
    if (!requestId)
        return;
    if (isVerifyTokenRequest)
    {
        isVerifyTokenRequest = false;
        isLoggedIn = true;
        if (!Facade().isInitialized(kTwitter))
            Facade().setInitialized(kTwitter);
        else if (SNSRequestState* request = CurrentOfKind(SNS_REQUEST_TYPE_LOGIN))
            request->finish();
    }
    if (SNSRequestState* request = CurrentOfKind(SNS_REQUEST_TYPE_FRIENDS))
        request->finish();
}

void TwitteriOSCVSocialLib::requestFailed(const std::optional<std::string>& requestId,
                                          const std::optional<std::string>& error)
{
    later([this, requestId, error] { onRequestFailed(requestId, error); });
}

void TwitteriOSCVSocialLib::onRequestFailed(const std::optional<std::string>&, const std::optional<std::string>& error)
{
    if (isVerifyTokenRequest)
    {
        isVerifyTokenRequest = false;
        if (twitterEngine)
        {
            twitterEngine->clearAccessToken();
            twitterEngine->clearsCookies();
        }
        clearCachedTwitterOAuthData();
        if (Facade().isInitialized(kTwitter))
            later([this] { login(); });
        else
            Facade().setInitialized(kTwitter);
        return;
    }
    Fail(error.value_or("Twitter iOS SNS Error: Request failed, with no error data!"));
}

void TwitteriOSCVSocialLib::statusesReceived(const std::optional<std::string>&)
{
    later([] {
        if (SNSRequestState* request = CurrentOfKind(SNS_REQUEST_TYPE_POST_TO_WALL))
            request->finish();
        else if (SNSRequestState* post = CurrentOfKind(SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG))
            post->finish();
    });
}

void TwitteriOSCVSocialLib::userInfoReceived(const std::optional<std::vector<UserRecord>>& users,
                                             const std::optional<std::string>&)
{
    // The pictures are fetched here, on the client's thread, before the answer moves on.
    std::map<std::string, DynamicDataBuffer> pictures;
    if (users)
        for (const UserRecord& user : *users)
            if (const auto url = user.find("profile_image_url"); url != user.end() && !pictures.contains(url->second))
                pictures.emplace(url->second, Utils::downloadToBuffer(url->second));
    later([this, users, pictures] {
        onUserInfo(users);
        SNSRequestState* data = CurrentOfKind(SNS_REQUEST_TYPE_USER_DATA);
        SNSRequestState* avatar = CurrentOfKind(SNS_REQUEST_TYPE_AVATAR);
        if (!users || users->empty())
            return;
        if (data && data->status == SNS_REQUEST_STATUS_DONE && data->withImages)
            for (auto& [id, user] : data->resultUserData)
                if (const auto found = pictures.find(user.getValue("picture")); found != pictures.end())
                    user = SNSUserData(user.fields, found->second);
        if (avatar && avatar->status == SNS_REQUEST_STATUS_DONE)
        {
            const auto found = pictures.find(
                users->front().count("profile_image_url") ? users->front().at("profile_image_url") : std::string());
            avatar->resultData = found != pictures.end() ? found->second : DynamicDataBuffer();
        }
    });
}

void TwitteriOSCVSocialLib::onUserInfo(const std::optional<std::vector<UserRecord>>& users)
{
    if (!users)
        return Fail("Twitter iOS SNS Error: userInfoReceived contained no data!");
    std::vector<TwitterLocalFriendInfo> infos;
    for (const UserRecord& user : *users)
    {
        TwitterLocalFriendInfo info;
        info.id = user.count("id") ? user.at("id") : "";
        info.name = user.count("name") ? user.at("name") : "";
        info.imageUrl = user.count("profile_image_url") ? user.at("profile_image_url") : "";
        host::LogFormat(host::LogLevel::Debug, kLogSource, "uid: %s, name: %s, image_url: %s, friendCount: %d",
                        info.id.c_str(), info.name.c_str(), info.imageUrl.c_str(), info.friendCount);
        infos.push_back(info);
    }
    if (SNSRequestState* request = CurrentOfKind(SNS_REQUEST_TYPE_USER_DATA))
    {
        request->resultUserData.clear();
        for (const TwitterLocalFriendInfo& info : infos)
            request->resultUserData.try_emplace(
                info.id,
                std::map<std::string, std::string>{{"id", info.id}, {"name", info.name}, {"picture", info.imageUrl}});
        return request->finish();
    }
    if (SNSRequestState* request = CurrentOfKind(SNS_REQUEST_TYPE_USER_NAMES))
    {
        request->resultNames.clear();
        for (const TwitterLocalFriendInfo& info : infos)
            request->resultNames.try_emplace(info.id, info.name);
        return request->finish();
    }
    // The single-user answers need a user: an empty list fails them rather than answering nothing.
    for (const int kind : {SNS_REQUEST_TYPE_NAME, SNS_REQUEST_TYPE_UID, SNS_REQUEST_TYPE_AVATAR})
        if (SNSRequestState* request = CurrentOfKind(kind))
        {
            if (infos.empty())
                return request->fail("Twitter iOS SNS Error: userInfoReceived contained no data!");
            if (kind == SNS_REQUEST_TYPE_NAME)
                request->resultString = infos.front().name;
            else if (kind == SNS_REQUEST_TYPE_UID)
                request->resultString = infos.front().id;
            return request->finish();
        }
}

void TwitteriOSCVSocialLib::receivedJSON(const std::optional<std::string>& data,
                                         const std::optional<std::string>& requestId)
{
    later([this, data, requestId] { onJSON(data, requestId); });
}

void TwitteriOSCVSocialLib::onJSON(const std::optional<std::string>& data, const std::optional<std::string>& requestId)
{
    host::Log(host::LogLevel::Debug, kLogSource, "Twitter iOS SNS: unParsedJsonDataRecieved");
    SNSRequestState* request = CurrentOfKind(SNS_REQUEST_TYPE_FRIENDS);
    if (!request)
        return;
    request->resultList.clear();
    std::vector<char> text;
    copyDataBytes(text, data);
    Json::Value root;
    if (requestId && !text.empty() && json::Parse(std::string_view(text.data(), text.size() - 1), root))
        for (const Json::Value& id : json::Elements(json::Member(root, "ids")))
        {
            if (id.isUInt64())
                request->resultList.push_back(std::to_string(id.asUInt64()));
            else if (id.isString())
                request->resultList.push_back(id.asString());
        }
    request->finish();
}

std::shared_ptr<TwitteriOSCVSocialLib> twitterCreate()
{
    s_instance = std::make_shared<TwitteriOSCVSocialLib>(getTwitterClient());
    s_instance->init();
    return s_instance;
}

void twitterLogin()
{
    if (const auto twitter = TwitteriOSCVSocialLib::instance())
        twitter->login();
}

void twitterLogout()
{
    if (const auto twitter = TwitteriOSCVSocialLib::instance())
        twitter->logout();
}

bool twitterIsLoggedIn()
{
    const auto twitter = TwitteriOSCVSocialLib::instance();
    return twitter && twitter->getIsLoggedIn();
}

bool twitterQueryProfile()
{
    const auto twitter = TwitteriOSCVSocialLib::instance();
    return twitter && twitter->queryProfile();
}

bool twitterQueryFriendIds()
{
    const auto twitter = TwitteriOSCVSocialLib::instance();
    return twitter && twitter->queryFriendIds();
}

bool twitterGetUserData(const std::vector<std::string>& ids)
{
    const auto twitter = TwitteriOSCVSocialLib::instance();
    return twitter && twitter->getUserData(ids);
}

void twitterPublishMessage(const std::string& message, const std::string& link)
{
    if (message.empty())
        return Fail("Twitter iOS SNS Error: No message for publish message!");
    std::string text = message;
    if (!link.empty())
        text += " #Corvanti. App Store: " + link;
    if (const auto twitter = TwitteriOSCVSocialLib::instance(); !twitter || !twitter->sendUpdate(text))
        Fail("Twitter iOS SNS Error: Request failed, with no error data!");
}

void copyDataBytes(std::vector<char>& out, const std::optional<std::string>& data)
{
    out.clear();
    if (!data || data->empty())
        return;
    out.assign(data->begin(), data->end());
    out.push_back('\0');
}

}  // namespace sociallib
