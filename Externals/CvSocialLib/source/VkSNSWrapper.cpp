/*
 * Turns the general social network requests into VK calls. Methods that need a user pass
 * ensureLoggedIn() first, then read their parameters from the request state one after another and
 * start a call on the shared VKCVSocialLib. Values already held locally, such as the user id, are
 * answered at once with finish(). init() has to come before login(), because it creates the
 * component that owns the log-in screen, and prepare() is the regular tick for both.
 */
#include "sociallib/VkSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/NetworkKeys.h"
#include "sociallib/Utils.h"
#include "sociallib/VKCVSocialLib.h"
#include "sociallib/VKiOSCVSocialLib.h"

namespace sociallib
{

namespace
{

VKCVSocialLib& Vk()
{
    return *VKCVSocialLib::getInstance();
}

// The comma goes before every id except the first: "7" and "9" give "7,9", and an empty list gives
// an empty string.
std::string Joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

}  // namespace

void VkSNSWrapper::init(SNSRequestState& state)
{
    VKCVSocialLib& vk = Vk();
    vk.m_appId = getNetworkKeys().vkAppId;
    vk.createComponents();
    // Creating the component restores a stored log-in into VKCVSocialLib, so the user may already
    // be logged in when init() finishes.
    vkCreatePlatformComponent();
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_VK);
    state.finish();
}

void VkSNSWrapper::getUid(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.resultKind = SNS_RESULT_STRING;
    state.resultString = Vk().m_userId;
    state.finish();
}

void VkSNSWrapper::getFriends(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    state.m_intData = state.readInt();
    state.readStringList();
    Vk().getFriends(state.m_intData, true);
}

void VkSNSWrapper::getFriendsData(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    Vk().getFriendsData(state.m_intData, state.withImages);
}

void VkSNSWrapper::getUserData(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    // The picture flag travels in the request itself, not in its parameters.
    Vk().getUserData(VKUser::kUserDataKind, Joined(state.readStringList()), state.withImages);
}

void VkSNSWrapper::getUserNames(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    Vk().getNames(VKUser::kUserNamesKind, Joined(state.readStringList()));
}

void VkSNSWrapper::getName(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    Vk().getNames(VKUser::kNameKind, Vk().m_userId);
}

void VkSNSWrapper::getCountry(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    Vk().getCountry(Vk().m_userId);
}

void VkSNSWrapper::getAvatar(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    Vk().getAvatar(Vk().m_userId, state.m_intData);
}

void VkSNSWrapper::getAppId(SNSRequestState& state)
{
    // Needs no log-in, as the id is set by init().
    state.resultString = Vk().m_appId;
    state.finish();
}

void VkSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    requestNotSupported(state);
}

void VkSNSWrapper::postMessageToWallWithoutDialog(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::string message = state.readString();
    const std::string link = state.readString();
    state.readString();  // the name is not posted
    const std::string picture = state.readString();
    // The picture is passed before the link, the reverse of the order in which they were read.
    Vk().postToWall(Vk().m_userId, message, picture, link);
}

void VkSNSWrapper::postMessageToFriendsWall(SNSRequestState& state)
{
    requestNotSupported(state);
}

void VkSNSWrapper::postMessageToFriendsWallWithoutDialog(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    std::string texts[5];
    // Parameters can only be read in sequence, so the fourth text is read to reach the fifth but
    // is not passed on. The first takes the place that the user's own id has in a post to the own
    // wall.
    for (std::string& text : texts)
        text = state.readString();
    Vk().postToWall(texts[0], texts[1], texts[4], texts[2]);
}

void VkSNSWrapper::uploadPhotoToWall(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::string photo = state.readString();
    Vk().postPhotoToWall(photo, state.readString());
}

void VkSNSWrapper::login(SNSRequestState& state)
{
    debugLog("VkSNSWrapper::login()");
    state.showsUserInterface = true;
    // The request stays open here; the screen finishes or fails it once the log-in page has given
    // its outcome.
    vkShowLoginScreen();
}

void VkSNSWrapper::logout(SNSRequestState&)
{
    Vk().logout();
    // Without this the next start would restore the log-in from the keychain and undo the logout.
    vkClearStoredLogin();
}

bool VkSNSWrapper::isLoggedIn()
{
    return Vk().m_isLoggedIn;
}

void VkSNSWrapper::prepare()
{
    Vk().update();
    // Null until init() has run. This call is what checks the deadline of the log-in page, so
    // without it a stalled load would never time out.
    if (VKiOSCVSocialLib* platform = VKiOSCVSocialLib::current())
        platform->m_VKController->update();
}

std::string VkSNSWrapper::getAccessToken()
{
    return Vk().m_accessToken;
}

void VkSNSWrapper::reportError(SNSRequestState& state)
{
    requestNotSupported(state);
}

}  // namespace sociallib
