#include "sociallib/FacebookSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/FacebookiOSCVSocialLib.h"

namespace sociallib
{

namespace
{

FacebookiOSCVSocialLib* Lib()
{
    return FacebookiOSCVSocialLib::instance().get();
}

std::string Joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

FacebookWallPost ReadWallPost(SNSRequestState& state)
{
    state.getParamInt();
    FacebookWallPost post;
    for (std::string* text :
         {&post.message, &post.link, &post.name, &post.pictureUrl, &post.description, &post.actionName, &post.caption})
        *text = state.readString();
    return post;
}

/// The token parameter alone, as the score and achievement writes send it.
FacebookParameters Texts(std::map<std::string, std::string> texts)
{
    FacebookParameters parameters;
    parameters.texts = std::move(texts);
    return parameters;
}

}  // namespace

void FacebookSNSWrapper::init(SNSRequestState& state)
{
    FacebookiOSCVSocialLib::init(getFacebookClient())->openSilently();
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_FACEBOOK);
    state.finish();
}

void FacebookSNSWrapper::getUid(SNSRequestState& state)
{
    if (ensureLoggedIn(state))
        Lib()->meRequest(state);
}

void FacebookSNSWrapper::getName(SNSRequestState& state)
{
    if (ensureLoggedIn(state))
        Lib()->meRequest(state);
}

void FacebookSNSWrapper::getFriends(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const int32_t mode = state.readInt();
    Lib()->friendsQuery(state, mode, state.readStringList());
}

void FacebookSNSWrapper::getFriendsData(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const int32_t mode = state.readInt();
    const int32_t page = state.readInt();
    Lib()->friendsDataQuery(state, mode, page, state.readInt());
}

void FacebookSNSWrapper::hasPermission(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    Lib()->hasPermission(state, state.readString());
}

void FacebookSNSWrapper::requestPermissions(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::string permissions = state.readString();
    Lib()->requestPermissions(state, permissions, state.readInt() != 0);
}

void FacebookSNSWrapper::getUserData(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    Lib()->sendRequest(state, "?ids=" + Joined(state.readStringList()) + "&fields=id,name,picture,updated_time,gender",
                       {}, "GET");
}

void FacebookSNSWrapper::getUserNames(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    Lib()->sendRequest(state, "?ids=" + Joined(state.readStringList()) + "&fields=id,name", {}, "GET");
}

void FacebookSNSWrapper::getAvatar(SNSRequestState& state)
{
    if (ensureLoggedIn(state))
        Lib()->sendRequest(state, "me?fields=picture", {}, "GET");
}

void FacebookSNSWrapper::getAppId(SNSRequestState& state)
{
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    if (!facade->isCurrentActiveRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_APP_ID))
        return;
    state.resultString.clear();
    if (FacebookiOSCVSocialLib* lib = Lib(); lib && lib->client().hasActiveSession())
        state.resultString = lib->client().appID().value_or("");
    state.finish();
}

void FacebookSNSWrapper::likeApplication(SNSRequestState& state)
{
    requestNotSupported(state);
}

void FacebookSNSWrapper::likeObject(SNSRequestState& state)
{
    FacebookiOSCVSocialLib* lib = Lib();
    if (!lib)
        return userNotLoggedIn(state);
    state.getParamInt();
    lib->sendRequest(state, state.readString() + "/likes", {}, "POST");
}

void FacebookSNSWrapper::reserved18(SNSRequestState& state)
{
    requestNotSupported(state);
}

void FacebookSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    const FacebookWallPost post = ReadWallPost(state);
    state.showsUserInterface = true;
    Lib()->postMessageToWall(state, post);
}

void FacebookSNSWrapper::postMessageToWallWithoutDialog(SNSRequestState& state)
{
    if (ensureLoggedIn(state))
        Lib()->postMessageToWallWithoutDialog(state, ReadWallPost(state));
}

void FacebookSNSWrapper::postPhotoToWall(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    FacebookParameters parameters;
    parameters.texts["message"] = state.readString();
    parameters.image = state.resultString;
    Lib()->sendRequest(state, "me/photos", parameters, "POST");
}

void FacebookSNSWrapper::postMessageToFriendsWall(SNSRequestState& state)
{
    snsNotSupported(state);
}

void FacebookSNSWrapper::postMessageToFriendsWallWithoutDialog(SNSRequestState& state)
{
    snsNotSupported(state);
}

void FacebookSNSWrapper::postOpenGraphAction(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::string nameSpace = state.readString();
    const std::string action = state.readString();
    const std::string objectValue = state.readString();
    const std::string objectKey = state.readString();
    std::weak_ptr<FacebookiOSCVSocialLib> weak = FacebookiOSCVSocialLib::instance();
    Lib()->publish(state, FacebookiOSCVSocialLib::kPendingOpenGraph, [=](int32_t requestId) {
        SNSRequestState* current = ClientSNSInterface::getInstance()->findRequest(requestId);
        if (const auto lib = weak.lock(); lib && current)
            lib->sendRequest(*current, "/me/" + nameSpace + ":" + action, Texts({{objectKey, objectValue}}), "POST");
    });
}

void FacebookSNSWrapper::sendGameRequestToFriends(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::vector<std::string> ids = state.readStringList();
    const std::string message = state.readString();
    state.readString();  // a title that the requests dialog does not show
    state.showsUserInterface = true;
    Lib()->sendGameRequest(state, ids, message);
}

void FacebookSNSWrapper::login(SNSRequestState& state)
{
    state.showsUserInterface = true;
    if (FacebookiOSCVSocialLib* lib = Lib())
        lib->login(state);
    else
        state.fail("Login error\n");
}

void FacebookSNSWrapper::logout(SNSRequestState& state)
{
    if (FacebookiOSCVSocialLib* lib = Lib())
        lib->logout(state);
    else
        state.finish();
}

namespace
{

/// A publish operation: once the permission is there, `method` of `path` with `texts`.
void PublishTo(SNSRequestState& state, FacebookiOSCVSocialLib::PendingAction action, const std::string& path,
               const std::string& method, std::map<std::string, std::string> texts)
{
    std::weak_ptr<FacebookiOSCVSocialLib> weak = FacebookiOSCVSocialLib::instance();
    FacebookiOSCVSocialLib::instance()->publish(state, action, [=](int32_t requestId) {
        SNSRequestState* current = ClientSNSInterface::getInstance()->findRequest(requestId);
        if (const auto lib = weak.lock(); lib && current)
            lib->sendRequest(*current, path, Texts(texts), method);
    });
}

}  // namespace

void FacebookSNSWrapper::unlockAchievement(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    PublishTo(state, FacebookiOSCVSocialLib::kPendingAchievement, "me/achievements", "POST",
              {{"achievement", state.readString()}});
}

void FacebookSNSWrapper::resetAchievement(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    PublishTo(state, FacebookiOSCVSocialLib::kPendingResetAchievement, "me/achievements", "DELETE",
              {{"achievement", state.readString()}});
}

void FacebookSNSWrapper::updateScore(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    PublishTo(state, FacebookiOSCVSocialLib::kPendingUpdateScore, "me/scores", "POST",
              {{"score", std::to_string(state.readInt())}});
}

void FacebookSNSWrapper::deleteScore(SNSRequestState& state)
{
    if (ensureLoggedIn(state))
        PublishTo(state, FacebookiOSCVSocialLib::kPendingDeleteScore, "me/scores", "DELETE", {});
}

void FacebookSNSWrapper::getAppData(SNSRequestState& state)
{
    FacebookiOSCVSocialLib* lib = Lib();
    if (!lib)
        return userNotLoggedIn(state);
    lib->sendRequest(state, lib->client().appID().value_or(""), {}, "GET");
}

void FacebookSNSWrapper::getScore(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::string user = state.readString();
    Lib()->sendRequest(state, (user.empty() ? std::string("me") : user) + "/scores", {}, "GET");
}

void FacebookSNSWrapper::getAppScores(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::string id = state.readString();
    Lib()->sendRequest(state, (id.empty() ? Lib()->client().appID().value_or("") : id) + "/scores", {}, "GET");
}

void FacebookSNSWrapper::getUserAchievements(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::string user = state.readString();
    Lib()->sendRequest(state, (user.empty() ? std::string("me") : user) + "/achievements", {}, "GET");
}

bool FacebookSNSWrapper::isLoggedIn()
{
    FacebookiOSCVSocialLib* lib = Lib();
    return lib && lib->facebookiOSCVSocialLib_isLoggedIn();
}

bool FacebookSNSWrapper::handleOpenUrl(const std::string& url)
{
    FacebookiOSCVSocialLib* lib = Lib();
    return lib && lib->handleOpenURL(url);
}

std::string FacebookSNSWrapper::getAccessToken()
{
    FacebookiOSCVSocialLib* lib = Lib();
    if (!lib || !lib->client().hasActiveSession())
        return {};
    return lib->client().accessToken().value_or("");
}

std::string FacebookSNSWrapper::getSessionToken()
{
    return getAccessToken();
}

}  // namespace sociallib
