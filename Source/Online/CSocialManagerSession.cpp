// The social manager's life and its sessions on the networks: start, pause, log-ins and log-outs, and the finished
// requests of the social library, one a frame.

#include "Online/CSocialManager.h"

#include "App/Core/Log.h"
#include "Data/Templates.h"
#include "Online/CAdPointCutManager.h"
#include "Online/COnlineManager.h"
#include "Online/CTrackingManager.h"
#include "Online/OnlineText.h"
#include "Online/SocialNetwork.h"
#include "Online/SocialServices.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Storage/FilePaths.h"
#include "Profile/Storage/IOManager.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/GameCenterSNSWrapper.h"
#include "sociallib/SNSEnums.h"
#include "sociallib/SNSRequestState.h"

#include <utility>

namespace
{

constexpr int32_t kNetworkLogoutEvent = 0x60001;
constexpr int32_t kNameRequestedEvent = 0x12000A;
constexpr int32_t kAvatarRequestedEvent = 0x12000B;
constexpr int32_t kFriendsRequestedEvent = 0x12000C;
constexpr int32_t kGameCenterFriendsFilter = 2;
constexpr int kNoInternetText = 0x30061;
constexpr int kSocialBanText = 0x301CA;
constexpr int kOkText = 0x30000;
constexpr int kSupportText = 0x300D3;
constexpr int kLoggingInText = 0x301B0;
constexpr int32_t kAchievementShareLocation = 116140;
constexpr int32_t kShareTypeAction = 104712;
constexpr int32_t kShareOnGameCenter = 52010;
constexpr int32_t kConnectionStateFailed = 52015;

sociallib::ClientSNSInterface& Library()
{
    return *sociallib::ClientSNSInterface::getInstance();
}

int32_t LibraryNetworkOf(ESocialNetwork network)
{
    return ToSnsLibraryNetwork(static_cast<int32_t>(network));
}

// An index past the table falls back to slot 0. A negative enum value turns into a huge size_t in
// the cast and ends there too, so the result can index any table of five or more slots.
size_t IndexOf(ESocialNetwork network)
{
    const auto index = static_cast<size_t>(network);
    return index < 5 ? index : 0;
}

// Without an online manager the event is dropped; nothing keeps it for later.
void NotifyOnline(int32_t code, int32_t value)
{
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().notifyListener(code, value);
}

// The bytes that count as signs in a name: blanks, digits and ASCII punctuation. Every other byte, the bytes of
// UTF-8 characters included, counts as a letter.
bool IsSign(unsigned char byte)
{
    return (byte >= 32 && byte <= 64) || (byte >= 91 && byte <= 96) || (byte >= 123 && byte <= 126);
}

// The bytes after the first of a UTF-8 character have the top bits 10. In C3 A9, A9 & C0 is 80, a
// continuation, while C3 & C0 is C0, the start of a character.
bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The first `count` bytes of the text, less the start of a character that would be cut.
std::string CutAtCharacter(const std::string& text, size_t count)
{
    // This return also keeps text[count] below within the text.
    if (count >= text.size())
        return text;
    // text[count] is the first byte to be dropped. If it continues a character, the cut lies
    // inside that character, so it moves back to the character's start. With the bytes 61 C3 A9
    // and a count of 2, text[2] is A9, the count drops to 1, and only the 61 is kept.
    while (count > 0 && IsContinuation(static_cast<unsigned char>(text[count])))
        --count;
    return text.substr(0, count);
}

// The whole character that starts at `position`.
std::string CharacterAt(const std::string& text, size_t position)
{
    size_t end = position + 1;
    while (end < text.size() && IsContinuation(static_cast<unsigned char>(text[end])))
        ++end;
    return text.substr(position, end - position);
}

// The documents file of the player's own picture on a network; empty for a network that keeps none.
std::string MyAvatarFile(ESocialNetwork network)
{
    switch (network)
    {
    case ESocialNetwork::GameCenter: return GetDocumentFilePath("my_avatar_gamecenter.tga");
    case ESocialNetwork::Facebook: return GetDocumentFilePath("my_avatar_facebook.tga");
    default: return {};
    }
}

}  // namespace

// Keeps the first word and the initial of the last one: "Anna Maria Smith" has its first blank at
// 4, the rest is "Maria Smith", its last word starts at 6, and the result is "Anna S.". A name
// that is empty, has no blank or starts with a sign comes back as it is.
std::string MakeProfileName(const std::string& name)
{
    if (name.empty() || IsSign(static_cast<unsigned char>(name[0])))
        return name;
    const size_t space = name.find(' ');
    if (space == std::string::npos)
        return name;
    const std::string rest = name.substr(space + 1);
    const size_t lastSpace = rest.rfind(' ');
    const size_t lastWord = lastSpace == std::string::npos ? 0 : lastSpace + 1;
    // A blank at the end of the name puts lastWord at the end of the rest, where there is no
    // initial to take. "Anna Smith " leaves "Smith " with lastWord 6 of 6, so the whole name is
    // returned.
    if (lastWord >= rest.size() || IsSign(static_cast<unsigned char>(rest[lastWord])))
        return name;
    return name.substr(0, space) + ' ' + CharacterAt(rest, lastWord) + '.';
}

// Lengths are counted in bytes, not characters. A name of up to 20 bytes is kept; a longer one
// becomes its first word and the initial of its last, so the 22 bytes of "Christopher Montgomery"
// give "Christopher M.". A name that cannot be split so is cut instead.
std::string ShortenNetworkUserName(const std::string& name)
{
    constexpr size_t kLongest = 20;
    constexpr size_t kCut = 17;
    constexpr size_t kLastSpace = 21;
    if (name.size() <= kLongest)
        return name;
    // At most 17 bytes and three dots make 20, the longest name that would have passed uncut.
    const std::string cut = CutAtCharacter(name, kCut) + "...";
    if (IsSign(static_cast<unsigned char>(name[0])))
        return cut;
    const size_t space = name.find(' ');
    // The first word may take up to 20 bytes, as a blank at index 20 is still accepted; a longer
    // one would not be short enough to stand alone.
    if (space == std::string::npos || space >= kLastSpace)
        return cut;
    const std::string first = name.substr(0, space);
    std::string rest = name.substr(space + 1);
    // Blanks at the end leave no last word; the word before them is the last.
    rest.erase(rest.find_last_not_of(' ') + 1);
    // If the rest held blanks alone, find_last_not_of gave npos, adding one wrapped it to 0, and
    // the erase emptied the string.
    if (rest.empty())
        return first;
    const size_t lastSpace = rest.rfind(' ');
    // The rest is not empty and ends in no blank here, so lastWord lies inside it and needs no
    // range check, unlike in MakeProfileName.
    const size_t lastWord = lastSpace == std::string::npos ? 0 : lastSpace + 1;
    if (IsSign(static_cast<unsigned char>(rest[lastWord])))
        return name;
    return first + ' ' + CharacterAt(rest, lastWord) + '.';
}

// Life

CSocialManager::CSocialManager() : m_teamLogoColors(std::make_unique<CTemplateTeamLogoColors>())
{
    resetCrewPlayers();
}

// Destroying the unique_ptr to the team logo colours needs their complete type, which this file
// has.
CSocialManager::~CSocialManager() = default;

// Brings the manager back to a state without a player. The log-outs at the end are only requests:
// their results arrive through handleSocialResponses in later frames. The listeners are cleared
// before that, so such a result reaches no log-in listener unless a new one has been set by then.
void CSocialManager::reset()
{
    m_loginInProgress = false;
    m_currentSnsNetwork = 0;
    m_gameCenterLoginFailed = false;
    m_pendingLoginAction = kDefaultConnectionLocation;
    m_wasLoggedIn.fill(false);
    m_friendIdsOffset.fill(0);
    m_avatarDownloadActive = false;
    m_avatarDownloadIndex = -1;
    m_avatarUrlCache = Json::Value();
    m_pendingAvatarIds.clear();
    // Friends and user-data results are matched to the front of these queues. A result that
    // arrives while its queue is empty is dropped by its handler.
    m_userDataRequests.clear();
    m_friendsDataRequests.clear();
    m_nonPlayingFriendsLoaded = false;
    m_nonPlayingFriendsWanted = false;
    m_wallPostInProgress = false;
    m_wallPostAchievementId = kNoWallPostAchievement;
    m_openGraphPostInFlight = false;
    m_openGraphEnabled = true;
    resetCrewPlayers();
    localPlayerInserted = false;
    profileRetryCount = 0;
    m_lastFriendsFetchTime = 0;
    clearOpponentProfiles();
    clearFriends();
    // The profiles stay, empty, for the next player.
    myProfile->clearDocument();
    requestedProfile->clearDocument();
    requestedCredential.clear();
    firstListener = nullptr;
    m_loginListener = nullptr;
    m_thirdListener = nullptr;
    Library().resetAchievements(sociallib::CLIENT_SNS_GAME_CENTER);
    logoutAll();
}

// The flag stays set until an init result, good or bad, or a log-in result clears it. While it is
// set, requestFacebookFriends queues nothing.
void CSocialManager::startSocialSession(bool withGameCenter)
{
    m_loginInProgress = true;
    loadAvatarUrlCache();
    m_facebookLink.initFacebookLink();
    InitSocialNetwork(*this, static_cast<int32_t>(ESocialNetwork::Facebook));
    if (withGameCenter)
        InitSocialNetwork(*this, static_cast<int32_t>(ESocialNetwork::GameCenter));
}

// Runs once a frame. A log-in that was queued is started before the library's finished request is
// handled, and the profile is saved after the steps that may have asked for it.
void CSocialManager::update(int32_t)
{
    startPendingNetworkLogIn();
    handleSocialResponses();
    sendPendingOpenGraphPost();
    refreshFriendsPeriodically();
    if (m_avatarDownloadActive)
        stepAvatarDownloads();
    // The flag is cleared before the save starts. Several requests within a frame therefore cost
    // one save, and a request raised during the save is kept for the next frame.
    if (std::exchange(saveProfilePending, false))
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
    m_facebookLink.update();
}

void CSocialManager::startPendingNetworkLogIn()
{
    if (m_pendingNetworkInits.empty())
        return;
    // The entry stays in the queue while the online manager is busy with a network's log-in, and
    // is tried again next frame.
    if (COnlineManager::HasInstance() && COnlineManager::GetInstance().isSnsLoginInProgress())
        return;
    // A network that has not started holds those behind it.
    const int32_t network = m_pendingNetworkInits.front();
    if (!Library().isInitialized(network))
        return;
    // Each call takes one network off the queue. Facebook goes straight to onNetworkLoggedIn
    // without a log-in request, because requestFacebookFriends queues it only when its session is
    // already there. Other networks are just removed.
    m_pendingNetworkInits.pop_front();
    if (network == sociallib::CLIENT_SNS_FACEBOOK)
        onNetworkLoggedIn(ESocialNetwork::Facebook, kDefaultConnectionLocation);
}

// Remembers which networks had a session, for onResume to compare. Slot 0 is left out, being the
// one IndexOf uses for networks outside the table.
void CSocialManager::onPause()
{
    for (size_t network = 1; network < m_wasLoggedIn.size(); ++network)
        m_wasLoggedIn[network] = isLoggedIn(static_cast<ESocialNetwork>(network));
}

void CSocialManager::onResume()
{
    m_openGraphEnabled = true;
    for (size_t network = 1; network < m_wasLoggedIn.size(); ++network)
        if (m_wasLoggedIn[network] && !isLoggedIn(static_cast<ESocialNetwork>(network)))
        {
            // One lost session is enough: the whole list is renewed at once, so the other networks
            // need no look.
            dropFriendList();
            return;
        }
}

// Runs when a session is gone: after a successful log-out, and on resume when a network that was
// logged in at the pause no longer is.
void CSocialManager::dropFriendList()
{
    rebuildFriendList();
    clearFriends();
    removeLocalPlayerFromFriends();
    addLocalPlayerToFriends();
}

void CSocialManager::onTrackingEvent(int32_t, int32_t) {}

bool CSocialManager::handleOpenURL(const std::string& url)
{
    // login() sets the current network and reset() puts it back to 0. Both 0 and the library's
    // counterpart of network 0 mean that no log-in has chosen a network, so the address is left to
    // others.
    if (m_currentSnsNetwork == 0 || m_currentSnsNetwork == ToSnsLibraryNetwork(0))
        return false;
    return Library().handleOpenUrl(m_currentSnsNetwork, url);
}

// Sessions

void InitSocialNetwork(CSocialManager&, int32_t network)
{
    sociallib::ClientSNSInterface& library = Library();
    const int32_t snsNetwork = ToSnsLibraryNetwork(network);
    // A network that has already started is not started again, so a new session can call this
    // freely.
    if (!library.isInitialized(snsNetwork))
        library.initNetwork(snsNetwork);
}

bool CSocialManager::isLoggedIn(ESocialNetwork network) const
{
    return Library().isLoggedIn(LibraryNetworkOf(network));
}

// Null before the network's log-in and after its log-out. The manager owns the record and replaces
// it at each log-in, so callers should not keep the pointer across frames.
const CSNSUserInfo* CSocialManager::getNetworkUser(ESocialNetwork network) const
{
    return m_networkUsers[IndexOf(network)].get();
}

std::string CSocialManager::getNetworkUserName(ESocialNetwork network) const
{
    const CSNSUserInfo* user = getNetworkUser(network);
    return user ? ShortenNetworkUserName(user->name) : std::string();
}

// Returns 0 if the session is already there and 1 if a result will follow. That result comes in a
// later frame through handleSocialResponses, so 1 does not mean that the player is logged in.
int32_t CSocialManager::login(ESocialNetwork network)
{
    sociallib::ClientSNSInterface& library = Library();
    m_currentSnsNetwork = LibraryNetworkOf(network);
    if (library.isLoggedIn(m_currentSnsNetwork))
        return 0;
    // A refused log-in is queued as a failed one, and ends in the failure handler.
    if (library.checkRequestAdmission(m_currentSnsNetwork, sociallib::SNS_REQUEST_TYPE_LOGIN))
        library.login(m_currentSnsNetwork);
    return 1;
}

// Only asks for the log-out. The user record and the friends' ids stay until the library reports
// success.
void CSocialManager::logout(ESocialNetwork network)
{
    if (isLoggedIn(network))
        Library().logout(LibraryNetworkOf(network));
}

// Unlike logout(), this asks the library without looking for a session first.
void CSocialManager::logoutGameCenter()
{
    Library().logout(sociallib::CLIENT_SNS_GAME_CENTER);
}

void CSocialManager::logoutFacebook()
{
    Library().logout(sociallib::CLIENT_SNS_FACEBOOK);
}

void CSocialManager::logoutAll()
{
    logout(ESocialNetwork::GameCenter);
    logout(ESocialNetwork::Facebook);
}

// Ends in one of three ways: a pop-up without a connection, the log-in handler at once if the
// session is there, or a new log-in request. Without an online manager the connection is not
// tested.
void CSocialManager::connectFacebook(int32_t connectionLocation)
{
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->hideBanner();
    if (COnlineManager::HasInstance() && !COnlineManager::isNetworkReachable())
    {
        if (SocialServices* menus = services())
            menus->ShowNoInternetPopUp(OnlineText(kNoInternetText));
        return;
    }
    if (isLoggedIn(ESocialNetwork::Facebook))
    {
        onNetworkLoggedIn(ESocialNetwork::Facebook, connectionLocation);
        return;
    }
    // The result arrives in a later frame, and handleSocialResponses hands this location to the
    // handler of success or failure. It must be stored before login() is called.
    m_pendingLoginAction = connectionLocation;
    if (login(ESocialNetwork::Facebook) == 1 && COnlineManager::HasInstance())
        COnlineManager::GetInstance().notifyLoginStarted();
}

void CSocialManager::connectGameCenter(int32_t, bool) {}

// The start of the chain after a log-in, also called directly for a Facebook session that is
// already open. It ends by asking for the user id; each later step is started by the result of the
// one before.
void CSocialManager::onNetworkLoggedIn(ESocialNetwork network, int32_t connectionLocation)
{
    // A banned player is logged out again before the network is recorded or his user id asked for,
    // so no name, picture or friends follow.
    if (myProfile->isBannedFromSocial())
    {
        if (SocialServices* menus = services())
        {
            // The server's message comes first; the built-in text stands in when it is empty or
            // there is no online manager.
            std::string text = COnlineManager::HasInstance() ? COnlineManager::GetInstance().getConfigMessage(1) : "";
            if (text.empty())
                text = OnlineText(kSocialBanText);
            menus->ShowSocialBanPopUp(text, OnlineText(kOkText), OnlineText(kSupportText));
        }
        logout(network);
        return;
    }
    m_lastLoginNetwork = network;
    m_pendingLoginAction = connectionLocation;
    if (network == ESocialNetwork::Facebook)
        m_openGraphEnabled = true;
    if (network == ESocialNetwork::GameCenter)
    {
        m_gameCenterLoginFailed = false;
        syncGameCenterAchievements();
    }
    m_loginInProgress = false;
    // Every log-in gets a fresh record, so nothing of an earlier user on this network remains. The
    // id is filled in by onUidReceived and the name by the name result.
    auto user = std::make_shared<CSNSUserInfo>();
    user->network = static_cast<int32_t>(network);
    user->networkName = GetSocialNetworkName(user->network);
    m_networkUsers[IndexOf(network)] = std::move(user);
    Library().getUid(LibraryNetworkOf(network));
}

// Stores the id and decides how the network account relates to the online one. It needs the online
// manager for that; without one only the user record is updated.
void CSocialManager::onUidReceived(int32_t snsNetwork, const std::string& uid, const std::string& token)
{
    const int32_t network = FromSnsLibraryNetwork(snsNetwork);
    std::shared_ptr<CSNSUserInfo>& user = m_networkUsers[static_cast<size_t>(network)];
    // The record can be missing, for example when a log-out finished while the id was on its way.
    if (!user)
    {
        user = std::make_shared<CSNSUserInfo>();
        user->network = network;
        user->networkName = GetSocialNetworkName(network);
    }
    user->userId = uid;
    const std::string credential = MakeCredential(network, uid);
    if (!COnlineManager::HasInstance())
        return;
    COnlineManager* online = &COnlineManager::GetInstance();
    online->setPendingLink(network, uid, credential, token);
    // Game Center's player signs in online with his token; once he has, his match token is prepared.
    if (snsNetwork == sociallib::CLIENT_SNS_GAME_CENTER)
    {
        Json::Value params(Json::objectValue);
        params["credential_type"] = ToCredentialType(network);
        params["username"] = uid;
        params["password"] = token;
        online->sendRequest(OnlineOp::kLogin, std::move(params), RouterCallback::GameCenterLogin, this);
    }
    // Three cases. The credential belongs to the online account already: the chain goes on with
    // the name. The account has another credential of this network: the online manager is told of
    // a log-out. The network is new to the account: it is linked. Here only the first case asks
    // for the name; showLoggingIn asks for it as well.
    if (online->isOwnCredential(credential))
    {
        Library().getName(snsNetwork);
        online->notifyListener(kNameRequestedEvent, 1);
    }
    else if (online->hasLinkedNetwork(network))
        online->notifyNetworkLogout(network);
    else
        online->linkAccounts(network, credential, token, FromCredentialType(online->getCredentialType()), false);
}

void CSocialManager::onGameCenterLoginFinished(const OnlineReply& reply)
{
    if (reply.result == OnlineResult::kSuccess)
        sociallib::gameCenterGetMatchToken();
}

// Without an id the chain of name, picture and friends does not go on. The online manager gets the
// same call as after a failed log-in.
void CSocialManager::onUidFailed(ESocialNetwork network)
{
    if (network != ESocialNetwork::GameCenter && network != ESocialNetwork::Facebook)
        return;
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().notifyNetworkLogin(static_cast<int32_t>(network));
}

void CSocialManager::onLoginFailed(ESocialNetwork network, int32_t connectionLocation)
{
    m_networkUsers[IndexOf(network)].reset();
    m_loginInProgress = false;
    Json::Value parameters(Json::objectValue);
    // A location of 0 counts as none given and is tracked as the default. A log-in begun from the
    // invitations arrives here with 52016 and is tracked with that.
    parameters["connection_location"] = connectionLocation == 0 ? kDefaultConnectionLocation : connectionLocation;
    parameters["connection_state"] = kConnectionStateFailed;
    parameters["social_network"] = network == ESocialNetwork::GameCenter ? TrackingNetworkGameCenter
                                   : network == ESocialNetwork::Facebook ? TrackingNetworkFacebook
                                                                         : 0;
    parameters["userid"] = 0;
    parameters["username"] = 0;
    if (network == ESocialNetwork::GameCenter)
        m_gameCenterLoginFailed = true;
    if (network == ESocialNetwork::Facebook)
        m_wallPostInProgress = false;
    if ((network == ESocialNetwork::GameCenter || network == ESocialNetwork::Facebook) && COnlineManager::HasInstance())
        COnlineManager::GetInstance().notifyNetworkLogin(static_cast<int32_t>(network));
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->addEvent(TrackingSocialConnection, parameters);
}

// Asks for the name in both cases, and its result brings the picture and the friends. With
// loggingIn set, the online manager is also marked busy, which holds back
// startPendingNetworkLogIn, and the menus show the state.
void CSocialManager::showLoggingIn(ESocialNetwork network, bool loggingIn)
{
    Library().getName(LibraryNetworkOf(network));
    if (!loggingIn)
    {
        NotifyOnline(kNameRequestedEvent, 1);
        return;
    }
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().setSnsLoginInProgress(true);
    if (SocialServices* menus = services())
        menus->ShowLoggingInState(OnlineText(kLoggingInText));
}

void CSocialManager::onNameReceived(ESocialNetwork network, const std::string& name)
{
    // Game Center's name has precedence: while its session is open, Facebook's name does not
    // replace it in the profile.
    if (network == ESocialNetwork::Facebook && isLoggedIn(ESocialNetwork::GameCenter))
        return;
    PlayerProfile& profile = GetCurrentProfile();
    const std::string shown = MakeProfileName(name);
    // The shortened form is compared, since that is what the profile holds. Comparing the full
    // name would make "Anna Smith" differ from the stored "Anna S." at every log-in and start a
    // sync each time.
    if (shown == profile.GetName())
        return;
    profile.SetName(shown);
    if (SocialServices* menus = services())
        menus->RefreshCurrencyBar();
    // Friends find the player by his online profile, so the new name goes there with the next pass of the sync,
    // not with the periodic upload minutes later.
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().setSyncNeeded(true, true);
}

void CSocialManager::requestMyAvatar(ESocialNetwork network)
{
    Library().getAvatar(LibraryNetworkOf(network), 1);
    NotifyOnline(kAvatarRequestedEvent, 1);
}

// Gives an empty path when nobody is logged in or the file is not there. Only the chosen network
// is tried: with Game Center logged in but no picture stored, Facebook's is not used instead.
std::string CSocialManager::getMyAvatarPath() const
{
    // Game Center's picture wins over Facebook's.
    const ESocialNetwork network = isLoggedIn(ESocialNetwork::GameCenter) ? ESocialNetwork::GameCenter
                                   : isLoggedIn(ESocialNetwork::Facebook) ? ESocialNetwork::Facebook
                                                                          : ESocialNetwork::None;
    const std::string path = MyAvatarFile(network);
    return !path.empty() && IOManager::FileExists(path) ? path : std::string();
}

// The old ids go first, so a failed request leaves the network without friends rather than with
// outdated ones. The record is queued together with the request because onFriendsFinished learns
// from it what the result is for.
void CSocialManager::requestFriends(int32_t socialLibraryNetwork)
{
    const int32_t network = FromSnsLibraryNetwork(socialLibraryNetwork);
    m_networkFriendIds[static_cast<size_t>(network)].clear();
    m_friendsDataRequests.push_back(EFriendsDataRequest::PlayingFriends);
    const int32_t filter = socialLibraryNetwork == sociallib::CLIENT_SNS_GAME_CENTER ? kGameCenterFriendsFilter : 0;
    Library().getFriends(socialLibraryNetwork, filter, {});
    NotifyOnline(kFriendsRequestedEvent, 1);
}

// Finished requests

void CSocialManager::storeMyAvatar(ESocialNetwork network, const sociallib::DynamicDataBuffer& picture)
{
    const std::string path = MyAvatarFile(network);
    if (path.empty())
        return;
    // Written whole or not at all, so that a reader never finds half a picture.
    if (!IOManager::ReplaceFile(path, {picture.getData(), static_cast<size_t>(picture.getLength())}))
        LogWarning("%s: the player's picture could not be written", path.c_str());
}

// Takes at most one finished request a frame and starts the next step. After a log-in the chain is
// user id, name, picture, friends and then the friends' user data page by page. A failed name or
// picture does not break it; a failed id does.
void CSocialManager::handleSocialResponses()
{
    sociallib::ClientSNSInterface& library = Library();
    if (library.update() != 1)
        return;
    const sociallib::SNSRequestState* state = library.getCurrentActiveRequestState();
    const int32_t snsNetwork = state->network;
    const auto network = static_cast<ESocialNetwork>(FromSnsLibraryNetwork(snsNetwork));
    // Any status other than an error is handled as success.
    const bool failed = state->status == sociallib::SNS_REQUEST_STATUS_ERROR;
    switch (state->requestType)
    {
    case sociallib::SNS_REQUEST_TYPE_INIT:
        // A network that cannot start leaves the online log-in as it is: the game plays on without it.
        m_loginInProgress = false;
        break;
    case sociallib::SNS_REQUEST_TYPE_LOGIN:
        if (failed)
            onLoginFailed(network, m_pendingLoginAction);
        else
            onNetworkLoggedIn(network, m_pendingLoginAction);
        break;
    case sociallib::SNS_REQUEST_TYPE_LOGOUT:
        // A failed log-out changes nothing: the user, the friends' ids and the list stay.
        if (failed)
            break;
        // The listener is told once the user record is gone but before the friends are dropped, so
        // it still finds the old friend list.
        m_networkUsers[IndexOf(network)].reset();
        if (m_loginListener)
            m_loginListener(kNetworkLogoutEvent, 1);
        m_networkFriendIds[IndexOf(network)].clear();
        dropFriendList();
        break;
    case sociallib::SNS_REQUEST_TYPE_UID:
        if (failed)
            onUidFailed(network);
        else
            onUidReceived(snsNetwork, library.retrieveUid(), library.getSessionToken(snsNetwork));
        break;
    case sociallib::SNS_REQUEST_TYPE_NAME:
        // A name that cannot be read does not stop the picture and the friends behind it.
        if (!failed)
        {
            const std::string name = library.retrieveName();
            // The record keeps the full name, and getNetworkUserName shortens it when it is read.
            // The record may be gone if a log-out finished in the meantime.
            if (const std::shared_ptr<CSNSUserInfo>& user = m_networkUsers[IndexOf(network)])
                user->name = name;
            onNameReceived(network, name);
        }
        requestMyAvatar(network);
        break;
    case sociallib::SNS_REQUEST_TYPE_AVATAR:
        // The friends are asked for whether or not the picture came.
        requestFriends(snsNetwork);
        if (!failed)
            storeMyAvatar(network, library.retrieveAvatar());
        break;
    case sociallib::SNS_REQUEST_TYPE_FRIENDS: onFriendsFinished(snsNetwork, failed); break;
    case sociallib::SNS_REQUEST_TYPE_USER_DATA: onUserDataFinished(snsNetwork, failed); break;
    case sociallib::SNS_REQUEST_TYPE_USER_AVATAR: onUserAvatarFinished(snsNetwork, failed); break;
    case sociallib::SNS_REQUEST_TYPE_GOT_ACHIEVEMENT:
        if (!failed && snsNetwork == sociallib::CLIENT_SNS_GAME_CENTER)
            trackShare(kAchievementShareLocation, kShareTypeAction, kShareOnGameCenter);
        break;
    case sociallib::SNS_REQUEST_TYPE_GAME_REQUEST:
        if (failed)
            onGameRequestFailed();
        else
            onGameRequestSent();
        break;
    case sociallib::SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG: onWallPostFinished(failed); break;
    case sociallib::SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG: onPhotoPostFinished(failed); break;
    case sociallib::SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION: onOpenGraphPostFinished(failed); break;
    default: break;
    }
    // The handlers read their results from the library, so the request is removed after them. Each
    // case has to leave by break, as a return inside the switch would skip this line.
    library.removeCurrentRequest();
}
