// The friends' user data in pages, the Facebook friends who do not play with the invitations sent to them, and the
// avatar files of other people. The social library answers in queue order, so each friends and user-data request
// records what it is for, and its result goes to the handler of the front record.

#include "Online/CSocialManager.h"

#include "Online/CImageDownloadQueue.h"
#include "Online/COnlineManager.h"
#include "Online/CTrackingManager.h"
#include "Online/OnlineText.h"
#include "Online/SocialNetwork.h"
#include "Online/SocialServices.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/SNSEnums.h"
#include "sociallib/SNSResults.h"

#include <algorithm>
#include <string_view>

namespace json = cvwebtools::json;

namespace
{

constexpr int32_t kFriendsReceivedEvent = 0x12000D;
constexpr int32_t kFriendsFailedEvent = 0x12000F;
constexpr int32_t kFriendsRefreshedEvent = 0x60000;
constexpr int32_t kInviteListEvent = 0x90000;
constexpr int32_t kInviteConnectionLocation = 52016;
constexpr int kInvitationText = 0x40000 | 55;
constexpr int32_t kFacebookTrackingNetwork = 52009;
constexpr uint32_t kInvitationAchievement = 28;
constexpr TRACKING_EVENTS kTrackingFriendInvited = static_cast<TRACKING_EVENTS>(51814);
constexpr int32_t kInvitationFailedNotice = 2;
constexpr int32_t kInvitationSentNotice = 3;

sociallib::ClientSNSInterface& Library()
{
    return *sociallib::ClientSNSInterface::getInstance();
}

bool FacebookLoggedIn()
{
    return Library().isLoggedIn(sociallib::CLIENT_SNS_FACEBOOK);
}

/// The credential prefix of the library's network; empty for one that the friends' lists do not know.
std::string FriendPrefix(int32_t socialLibraryNetwork)
{
    switch (socialLibraryNetwork)
    {
    case sociallib::CLIENT_SNS_FACEBOOK: return "facebook:";
    case sociallib::CLIENT_SNS_GAME_CENTER: return "gamecenter:";
    default: return {};
    }
}

/// Tells the online manager that a pass of friends has ended, with whether the log-in pop-up shows it.
void NotifyFriendsEnded(SocialServices* menus)
{
    // Sent both when the friends request fails and when the last page of user data has been dealt
    // with, so the event marks the end of a pass and not its outcome.
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().notifyListener(kFriendsFailedEvent,
                                                     menus && menus->IsPopUpOpen("sns_logging") ? 1 : 0);
}

bool StartsWith(const std::string& text, std::string_view prefix)
{
    // compare stops at the end of a text shorter than the prefix and finds the two unequal, so
    // short and empty texts need no check of their own.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// The offset is clamped to the list, so one at or past the end gives an empty page. If the page
// size were 50, 120 ids and an offset of 100 would give the last 20.
std::vector<std::string> CSocialManager::pageOf(const std::vector<std::string>& ids, int32_t offset)
{
    const auto start = static_cast<size_t>(std::clamp<int32_t>(offset, 0, static_cast<int32_t>(ids.size())));
    const size_t end = std::min(ids.size(), start + kUserDataPageSize);
    return {ids.begin() + static_cast<std::ptrdiff_t>(start), ids.begin() + static_cast<std::ptrdiff_t>(end)};
}

// Friends who play

void CSocialManager::requestFacebookFriends()
{
    // Only queues the network; startPendingNetworkLogIn takes it up in update(). During a log-in
    // nothing is queued, since that log-in's own chain fetches the friends.
    if (!m_loginInProgress && FacebookLoggedIn())
        m_pendingNetworkInits.push_back(sociallib::CLIENT_SNS_FACEBOOK);
}

void CSocialManager::refreshFriends()
{
    rebuildFriendList();
    if (m_loginListener)
        m_loginListener(kFriendsRefreshedEvent, 1);
    // This takes up the wish that requestNonPlayingFriends left behind when it had to log in to
    // Facebook first.
    if (m_nonPlayingFriendsWanted && FacebookLoggedIn())
        requestNonPlayingFriends();
}

void CSocialManager::requestFriendsUserDataPage(int32_t socialLibraryNetwork)
{
    const auto network = static_cast<size_t>(FromSnsLibraryNetwork(socialLibraryNetwork));
    // One record for each getUserData call, in the same order. A call without its record would
    // shift every later result to the wrong handler.
    m_userDataRequests.push_back(EUserDataRequest::FriendsPage);
    Library().getUserData(socialLibraryNetwork, pageOf(m_networkFriendIds[network], m_friendIdsOffset[network]), false);
}

void CSocialManager::onFriendsUserDataReceived(int32_t socialLibraryNetwork,
                                               const std::map<std::string, sociallib::SNSUserData>& users)
{
    const std::string prefix = FriendPrefix(socialLibraryNetwork);
    // Users of a network without a prefix would make no credential of their own.
    for (const auto& [id, user] : users)
    {
        if (prefix.empty())
            break;
        // The prefix keeps equal ids of two networks apart. An id that CopySocialId gives as 123
        // becomes "facebook:123" or "gamecenter:123", and the avatar file is named after that.
        const std::string credential = prefix + CopySocialId(id);
        m_avatarCredentials.push_back(credential);
        storeAvatar(socialLibraryNetwork, credential, user.avatar, user.getValue(sociallib::SNSUserData::kPicture));
    }
    continueFriendsUserData(socialLibraryNetwork);
}

// A failed page is skipped, not repeated: the offset moves on and the friends of that page go
// without new pictures.
void CSocialManager::onFriendsUserDataFailed(int32_t socialLibraryNetwork)
{
    continueFriendsUserData(socialLibraryNetwork);
}

// Moves to the next page or ends the pass. If the page size were 50, 120 ids would be asked for at
// offsets 0, 50 and 100; the step to 150 passes the end.
void CSocialManager::continueFriendsUserData(int32_t socialLibraryNetwork)
{
    const auto network = static_cast<size_t>(FromSnsLibraryNetwork(socialLibraryNetwork));
    m_friendIdsOffset[network] += kUserDataPageSize;
    if (m_friendIdsOffset[network] < static_cast<int32_t>(m_networkFriendIds[network].size()))
    {
        requestFriendsUserDataPage(socialLibraryNetwork);
        return;
    }
    // Game Center's pictures are asked for one by one after the last page, for all ids including
    // those of failed pages. The end of the pass is announced while they are still queued.
    if (socialLibraryNetwork == sociallib::CLIENT_SNS_GAME_CENTER)
        requestGameCenterAvatars(m_networkFriendIds[network]);
    NotifyFriendsEnded(services());
}

void CSocialManager::requestGameCenterAvatars(const std::vector<std::string>& ids)
{
    for (const std::string& id : ids)
    {
        // The picture's result is matched to its player by order alone, so the id is queued along
        // with each request and onUserAvatarFinished takes it from the front.
        m_pendingAvatarIds.push_back(id);
        Library().getUserAvatar(sociallib::CLIENT_SNS_GAME_CENTER, id);
    }
}

// Fetches data for a given set of people outside the paging: all ids go out in one request, and
// the friends' offsets are untouched. If it fails, nothing follows.
void CSocialManager::queueUserDataRequest(ESocialNetwork network, const std::vector<std::string>& ids)
{
    m_userDataRequests.push_back(EUserDataRequest::Requested);
    Library().getUserData(ToSnsLibraryNetwork(static_cast<int32_t>(network)), ids, false);
}

void CSocialManager::onRequestedUserDataReceived(int32_t socialLibraryNetwork,
                                                 const std::map<std::string, sociallib::SNSUserData>& users)
{
    const std::string prefix = FriendPrefix(socialLibraryNetwork);
    std::vector<std::string> ids;
    for (const auto& [id, user] : users)
    {
        // The ids are collected before the prefix is tested, as the picture requests below need
        // the plain id and not the credential.
        ids.push_back(id);
        if (prefix.empty())
            continue;
        const std::string credential = prefix + CopySocialId(id);
        m_avatarCredentials.push_back(credential);
        storeAvatar(socialLibraryNetwork, credential, user.avatar, user.getValue(sociallib::SNSUserData::kPicture));
    }
    if (socialLibraryNetwork == sociallib::CLIENT_SNS_GAME_CENTER)
        requestGameCenterAvatars(ids);
}

// Results

void CSocialManager::onFriendsFinished(int32_t socialLibraryNetwork, bool failed)
{
    // A result that nobody asked for is dropped.
    if (m_friendsDataRequests.empty())
        return;
    const EFriendsDataRequest kind = m_friendsDataRequests.front();
    // The record is removed on failure as well, so that the next result meets its own.
    m_friendsDataRequests.pop_front();
    const auto network = static_cast<size_t>(FromSnsLibraryNetwork(socialLibraryNetwork));
    if (kind == EFriendsDataRequest::NonPlayingFriends)
    {
        if (!failed)
        {
            onNonPlayingFriendsReceived(Library().retrieveFriends());
            return;
        }
        // Loaded means that the request has ended, not that there are friends. The listener gets 0
        // for the failure.
        m_nonPlayingFriendsLoaded = true;
        if (m_thirdListener)
            m_thirdListener(kInviteListEvent, 0);
        return;
    }
    // The time is noted for a failed fetch too, but not for the friends who do not play, who have
    // returned above.
    if (COnlineManager::HasInstance())
        m_lastFriendsFetchTime = COnlineManager::GetInstance().getServerTime();
    if (failed)
    {
        NotifyFriendsEnded(services());
        return;
    }
    m_networkFriendIds[network] = Library().retrieveFriends();
    m_friendIdsOffset[network] = 0;
    // An empty friend list also asks for a page, an empty one; its result ends the pass in
    // continueFriendsUserData.
    requestFriendsUserDataPage(socialLibraryNetwork);
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().notifyListener(kFriendsReceivedEvent,
                                                     services() && services()->IsPopUpOpen("sns_logging") ? 1 : 0);
}

void CSocialManager::onUserDataFinished(int32_t socialLibraryNetwork, bool failed)
{
    if (m_userDataRequests.empty())
        return;
    const EUserDataRequest kind = m_userDataRequests.front();
    m_userDataRequests.pop_front();
    if (failed)
    {
        // A failed page moves its list on to the next one, or the pass would stop without its
        // closing event. A request made through queueUserDataRequest has no next page.
        if (kind == EUserDataRequest::FriendsPage)
            onFriendsUserDataFailed(socialLibraryNetwork);
        else if (kind == EUserDataRequest::NonPlayingFriendsPage)
            onNonPlayingFriendsDataFailed();
        return;
    }
    // Held in a local map, because the handlers start new library requests while they work through
    // it.
    const std::map<std::string, sociallib::SNSUserData> users = Library().retrieveUserData();
    switch (kind)
    {
    case EUserDataRequest::NonPlayingFriendsPage: onNonPlayingFriendsDataReceived(users); break;
    case EUserDataRequest::FriendsPage: onFriendsUserDataReceived(socialLibraryNetwork, users); break;
    case EUserDataRequest::Requested: onRequestedUserDataReceived(socialLibraryNetwork, users); break;
    }
}

void CSocialManager::onUserAvatarFinished(int32_t socialLibraryNetwork, bool failed)
{
    if (socialLibraryNetwork != sociallib::CLIENT_SNS_GAME_CENTER || m_pendingAvatarIds.empty())
        return;
    const std::string id = m_pendingAvatarIds.front();
    // Taken off before the failure test. If a failed picture left its id in front, the next
    // picture would be stored under the wrong player.
    m_pendingAvatarIds.pop_front();
    if (failed)
        return;
    const std::string credential = "gamecenter:" + CopySocialId(id);
    m_avatarCredentials.push_back(credential);
    storeAvatar(socialLibraryNetwork, credential, Library().retrieveUserAvatar(), "");
}

// Friends who do not play

void CSocialManager::requestNonPlayingFriends()
{
    if (!FacebookLoggedIn())
    {
        m_nonPlayingFriendsWanted = true;
        connectFacebook(kInviteConnectionLocation);
        return;
    }
    m_nonPlayingFriendsLoaded = false;
    m_friendsDataRequests.push_back(EFriendsDataRequest::NonPlayingFriends);
    Library().getFriends(sociallib::CLIENT_SNS_FACEBOOK, 1, {});
}

void CSocialManager::onNonPlayingFriendsReceived(const std::vector<std::string>& ids)
{
    // The ids and the offset are set together, so the paging starts from the new list's first
    // entry.
    m_nonPlayingFriendIds = ids;
    m_nonPlayingIdsOffset = 0;
    m_userDataRequests.push_back(EUserDataRequest::NonPlayingFriendsPage);
    Library().getUserData(sociallib::CLIENT_SNS_FACEBOOK, pageOf(m_nonPlayingFriendIds, 0), false);
}

void CSocialManager::onNonPlayingFriendsDataReceived(const std::map<std::string, sociallib::SNSUserData>& users)
{
    for (const auto& [id, user] : users)
    {
        const std::string friendId = user.getValue(sociallib::SNSUserData::kId);
        m_nonPlayingFriends.push_back({friendId, user.getValue(sociallib::SNSUserData::kName)});
        // The file is named after the plain id, without a network prefix, and
        // getNonPlayingFriendAvatarPath builds its path from the same id.
        storeAvatar(sociallib::CLIENT_SNS_FACEBOOK, friendId, user.avatar,
                    user.getValue(sociallib::SNSUserData::kPicture));
    }
    continueNonPlayingFriendsData(1);
}

void CSocialManager::onNonPlayingFriendsDataFailed()
{
    continueNonPlayingFriendsData(0);
}

// Goes on after good and failed pages alike. The listener is called once, after the last page, and
// its outcome is that page's alone; an earlier failed page is not reported.
void CSocialManager::continueNonPlayingFriendsData(int32_t outcome)
{
    m_nonPlayingIdsOffset += kUserDataPageSize;
    if (m_nonPlayingIdsOffset < static_cast<int32_t>(m_nonPlayingFriendIds.size()))
    {
        m_userDataRequests.push_back(EUserDataRequest::NonPlayingFriendsPage);
        Library().getUserData(sociallib::CLIENT_SNS_FACEBOOK, pageOf(m_nonPlayingFriendIds, m_nonPlayingIdsOffset),
                              false);
        return;
    }
    m_nonPlayingFriendsLoaded = true;
    if (m_thirdListener)
        m_thirdListener(kInviteListEvent, outcome);
}

std::string CSocialManager::getNonPlayingFriendName(int32_t index) const
{
    if (index < 0 || index >= getNonPlayingFriendCount())
        return {};
    const std::string& name = m_nonPlayingFriends[static_cast<size_t>(index)].name;
    // Gives the first word: "Anna Smith" becomes "Anna". Without a blank, find returns npos and
    // substr keeps the whole name.
    return name.substr(0, name.find(' '));
}

// The path is given whether or not the picture has been stored yet; an index outside the list
// gives an empty one.
std::string CSocialManager::getNonPlayingFriendAvatarPath(int32_t index) const
{
    if (index < 0 || index >= getNonPlayingFriendCount())
        return {};
    return GetAvatarFilePath(m_nonPlayingFriends[static_cast<size_t>(index)].id);
}

void CSocialManager::inviteFriends(const std::vector<int32_t>& indices)
{
    // Kept until the result arrives, when onGameRequestSent tracks each invited friend. The
    // indices refer to the list of friends who do not play, so that list must keep its order until
    // then.
    m_invitedFriendIndices = indices;
    const Json::Value& invited = GetCurrentProfile().invsend;
    std::vector<std::string> recipients;
    for (const int32_t index : indices)
    {
        if (index < 0 || index >= getNonPlayingFriendCount())
            continue;
        const std::string& id = m_nonPlayingFriends[static_cast<size_t>(index)].id;
        recipients.push_back(id);
        // A friend invited before still receives the request, but his id is not set aside again.
        // The new ids wait in m_pendingInvitedIds and enter the profile only when the request has
        // gone out.
        const bool known = std::ranges::any_of(json::Elements(invited),
                                               [&id](const Json::Value& entry) { return json::AsString(entry) == id; });
        if (!known)
            m_pendingInvitedIds.append(id);
    }
    Library().sendGameRequestToFriends(sociallib::CLIENT_SNS_FACEBOOK, recipients, OnlineText(kInvitationText), "");
}

void CSocialManager::onGameRequestSent()
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        for (const int32_t index : m_invitedFriendIndices)
        {
            if (index < 0 || index >= getNonPlayingFriendCount())
                continue;
            Json::Value parameters(Json::objectValue);
            parameters["invited_friend_id"] = m_nonPlayingFriends[static_cast<size_t>(index)].id;
            parameters["social_network"] = kFacebookTrackingNetwork;
            tracking->addEvent(kTrackingFriendInvited, parameters);
        }
    if (SocialServices* menus = services())
        menus->ShowNotification(kInvitationSentNotice);
    Json::Value& invited = GetCurrentProfile().invsend;
    // append works on an array or a null value, so anything else is replaced by an empty list
    // first.
    if (!invited.isArray())
        invited = Json::Value(Json::arrayValue);
    for (const Json::Value& id : m_pendingInvitedIds)
        invited.append(id);
    m_pendingInvitedIds = Json::Value(Json::arrayValue);
    // Checked after the new ids have joined the profile's list, so that a check reading the list
    // counts them.
    AchievementsManager::GetInstance().CheckAchievement(kInvitationAchievement);
}

void CSocialManager::onGameRequestFailed()
{
    if (SocialServices* menus = services())
        menus->ShowNotification(kInvitationFailedNotice);
    // The ids never reached the profile, so these friends still count as new in the next
    // invitation.
    m_pendingInvitedIds = Json::Value(Json::arrayValue);
}

// Avatar files

void CSocialManager::storeAvatar(int32_t socialLibraryNetwork, const std::string& nameSource,
                                 const sociallib::DataBuffer& image, const std::string& pictureUrl)
{
    // An id that would name a file outside the pictures' folder gets no file.
    const std::string path = GetAvatarFilePath(nameSource);
    if (path.empty())
        return;
    // A picture that came with the data is written at once. Without one, only Facebook's address
    // is passed on to the download queue, and the file appears later; for other networks no file
    // is made.
    if (image.getLength() > 0)
    {
        // Written whole or not at all, so that a reader never finds half a picture.
        IOManager::ReplaceFile(path, {image.getData(), static_cast<size_t>(image.getLength())});
        return;
    }
    // Pictures are fetched over https only.
    if (socialLibraryNetwork == sociallib::CLIENT_SNS_FACEBOOK && StartsWith(pictureUrl, "https://"))
        CImageDownloadQueue::instance().enqueue(pictureUrl, path, nullptr, 0);
}
