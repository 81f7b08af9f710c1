// The social manager's posts on Facebook: OpenGraph actions of the game's events, queued and sent one at a time, the
// rating as the player's score, the wall posts of a race's results and of a time-limited event's reward, and the
// shared screenshot.

#include "Online/CSocialManager.h"

#include "App/Text/TextUtils.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/Templates.h"
#include "Data/TrackList.h"
#include "Online/COnlineManager.h"
#include "Online/CTrackingManager.h"
#include "Online/GameIdentification.h"
#include "Online/OnlineText.h"
#include "Online/SocialNetwork.h"
#include "Online/SocialServices.h"
#include "Platform/Platform.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/UrlEncoding.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/SNSEnums.h"

#include <string>
#include <utility>

namespace
{

// Builds Facebook posts from game events and follows each to its result. OpenGraph actions need
// the automatic sharing setting; they become publisher page addresses in a queue, and one is sent
// at a time, the next only after the last has finished. Wall posts skip the queue: they go at
// once, or wait in a single slot while a Facebook log-in is started. The finish methods release
// the in-progress flags, and a success also sends the Facebook link and a tracking event.
constexpr const char* kOpenGraphNamespace = "speedhall_ii";
constexpr const char* kPublisherPage = "public/og/og_publisher.php?cv_object=";
constexpr int32_t kBracketObject = 160007;

constexpr int kRaceResultText = 93;
constexpr int kAchievementText = 94;
constexpr int kRaceResultName = 97;
// The two parts share no bits, so the OR acts as a sum: 196608 + 220 gives text 196828.
constexpr int kActionLabelText = 0x30000 | 220;
constexpr int kCaptionText = 0x30000 | 221;
constexpr int kCannotShareText = 0x30000 | 222;
constexpr int kShareFailedText = 0x30000 | 97;
constexpr int32_t kConnectionLocation = 52018;

// The share tracking event's values.
constexpr int32_t kShareOptions = 105555;
constexpr int32_t kShareTypeWall = 104711;
constexpr int32_t kShareTypeAction = 104712;
constexpr int32_t kShareOnFacebook = 52009;
constexpr int32_t kWallPostLocation = 109013;
constexpr int32_t kPhotoLocation = 123008;
constexpr TRACKING_EVENTS kTrackingShare = static_cast<TRACKING_EVENTS>(51816);

// Null until SetServices is called, so each use tests it first. It is shared by the whole file,
// not held per manager object.
SocialServices* g_services = nullptr;

sociallib::ClientSNSInterface& Library()
{
    return *sociallib::ClientSNSInterface::getInstance();
}

bool FacebookLoggedIn()
{
    return Library().isLoggedIn(sociallib::CLIENT_SNS_FACEBOOK);
}

bool AutoShareOn()
{
    return GetCurrentProfile().settings.AutoShareFb;
}

/// "&key=value" with the value in decimal.
std::string Key(const char* key, int32_t value)
{
    // Starting from a std::string makes each + a concatenation. Key("level", 12) gives
    // "&level=12"; the leading ampersand lets keys be chained after the object's own parameter.
    return std::string("&") + key + '=' + std::to_string(value);
}

/// The publisher page's address of an object, before the post's own keys.
std::string PublisherUrl(const std::string& objectValue)
{
    std::string url;
    GetGameServiceUrl(url);
    // Nothing is put between the parts, so the service address has to end with a slash. The
    // object's name is the first parameter's value, which is why later keys start with an
    // ampersand.
    return url + kPublisherPage + objectValue;
}

/// The markers that let the publisher page post to VK too; the page looks the texts up itself.
std::string VkSuffix(const CComponentOpenGraphObjectData& object, const CComponentOpenGraphData& data)
{
    // An object in another mode adds nothing. In this mode, a title with an empty description
    // gives "&use_vk=true&title=title".
    if (object.m_mode != "use_vk")
        return {};
    std::string suffix = "&use_vk=true";
    if (!data.m_title.empty())
        suffix += "&title=title";
    if (!data.m_description.empty())
        suffix += "&desc=desc";
    return suffix;
}

/// The picture's address of wall posts: the configured link address, or the game's portal.
std::string PictureBase()
{
    std::string base;
    if (COnlineManager::HasInstance())
        base = COnlineManager::GetInstance().getConfiguredLinkUrl();
    // The base is empty both without an online manager and when no link is configured, so one test
    // covers both.
    if (base.empty())
        GetGamePortalUrl(base);
    return base;
}

std::string StoreLink()
{
    std::string link;
    Platform::GetAppStoreLink(link, static_cast<int>(GetCurrentProfile().GetLanguage()), GetProductCode(),
                              GetGameVersion());
    return link;
}

void ShowNoInternet(int text)
{
    if (g_services)
        g_services->ShowNoInternetPopUp(OnlineText(text));
}

void ShowInfo(int text)
{
    if (g_services)
        g_services->ShowInfoPopup(OnlineText(text));
}

}  // namespace

// Keeps the pointer without taking ownership: the object must outlive its use here, or null must
// be set before it goes.
void CSocialManager::SetServices(SocialServices* services)
{
    g_services = services;
}

// May return null, so callers have to test the result.
SocialServices* CSocialManager::services()
{
    return g_services;
}

// OpenGraph actions

const CTemplateOpenGraphObject& CSocialManager::findOpenGraphObject(int32_t objectId) const
{
    // An unknown id falls back to the first record. The list must not be empty, since front() on
    // an empty one is undefined; queueTemplatePost checks this before calling.
    for (const CTemplateOpenGraphObject& object : m_openGraphObjects)
        if (object.m_id == objectId)
            return object;
    return m_openGraphObjects.front();
}

void CSocialManager::queueOpenGraphPost(std::string action, std::string objectUrl, std::string objectType)
{
    m_pendingOpenGraphPosts.push_back({std::move(action), std::move(objectUrl), std::move(objectType)});
}

// The template supplies the object's id and the texts the VK markers depend on, while the caller
// supplies the keys. The result is only queued; sendPendingOpenGraphPost does the sending.
void CSocialManager::queueTemplatePost(const CComponentOpenGraphData& data, const std::string& keys, bool vkSuffix,
                                       const char* action, const char* objectType)
{
    // Without object records the publisher page would have nothing to show.
    if (m_openGraphObjects.empty())
        return;
    const CTemplateOpenGraphObject& object = findOpenGraphObject(data.m_objectId);
    std::string url = PublisherUrl(object.m_objectName) + keys;
    if (vkSuffix)
        url += VkSuffix(object, data);
    queueOpenGraphPost(action, std::move(url), objectType);
}

void CSocialManager::postBuyCar(int32_t carId)
{
    if (AutoShareOn())
        queueTemplatePost(CarManager::GetInstance().FindCar(carId), Key("shopobjid", carId), true, "buy", "new_car");
}

void CSocialManager::postBuyUpgrade(int32_t upgradeId)
{
    if (AutoShareOn())
        queueTemplatePost(GameDataManager::GetInstance().GetUpgradeById(upgradeId), Key("shopobjid", upgradeId), true,
                          "buy", "upgrade");
}

// The event picks the object and its texts, but shopobjid carries the car's id, not the event's.
void CSocialManager::postCompleteEvent(int32_t eventId, int32_t carId)
{
    if (AutoShareOn())
        queueTemplatePost(GameDataManager::GetInstance().GetRaceEvent(eventId), Key("shopobjid", carId), true,
                          "complete", "event");
}

void CSocialManager::postCompleteBracket(int32_t bracketId, int32_t)
{
    if (!AutoShareOn())
        return;
    // Every bracket is posted as the one bracket object, with its own title and description.
    CComponentOpenGraphData data = GameDataManager::GetInstance().GetBracket(bracketId);
    // data is a copy, so changing its object id leaves the game data's bracket record as it was.
    data.m_objectId = kBracketObject;
    queueTemplatePost(data, "&car_name=MyCar", true, "complete", "bracket");
}

void CSocialManager::postCompleteChampionship(int32_t championshipId, int32_t carId)
{
    if (!AutoShareOn())
        return;
    const CTemplateChampionship& championship = GameDataManager::GetInstance().GetChampionship(championshipId);
    // Championship 3 won with car 7 gives "&carId=7&shopobjid=3". The object type depends on
    // whether the record is marked as a cup.
    queueTemplatePost(championship, Key("carId", carId) + Key("shopobjid", championshipId), true, "complete",
                      championship.m_isCup != 0 ? "cup" : "championship");
}

void CSocialManager::postLevelUp(int32_t level)
{
    // There is no template behind this post, so the object's name is fixed and the post is queued
    // even when no object records are loaded.
    if (AutoShareOn())
        queueOpenGraphPost("reach", PublisherUrl("LevelUp") + Key("level", level), "new_level");
}

void CSocialManager::postAchievement(int32_t achievementId)
{
    if (!AutoShareOn())
        return;
    const CTemplateAchievement& achievement = AchievementsManager::GetInstance().FindAchievementTemplate(achievementId);
    // An object id of 0 means the achievement is not shared. Without this test an unmatched id
    // would fall back to the first object record and post that instead.
    if (achievement.m_objectId == 0)
        return;
    queueTemplatePost(achievement, Key("shopobjid", achievement.m_shopObjectId), true, "earn", "achievement");
}

void CSocialManager::postWinChallenge()
{
    if (AutoShareOn())
        queueOpenGraphPost("win", PublisherUrl("WinChallenge"), "challenge");
}

void CSocialManager::postFastestLap(int32_t lapTime, int32_t trackId)
{
    // The track supplies the object, and its id and the lap time both go into the keys: track 5
    // with lap time 61000 gives "&shopobjid=5&lap_time=61000".
    if (AutoShareOn())
        queueTemplatePost(FindTrack(GetTrackList(), trackId), Key("shopobjid", trackId) + Key("lap_time", lapTime),
                          true, "set", "fastest_lap");
}

void CSocialManager::postUseFriendForMechanic()
{
    if (AutoShareOn())
        queueOpenGraphPost("use", PublisherUrl("UseFriendForMechanic"), "friend");
}

void CSocialManager::postJoinTeam(const std::string& teamName, int32_t logoId)
{
    if (!AutoShareOn())
        return;
    std::string name;
    // A team name is free text, and an ampersand or space in it would break the address, so it is
    // encoded. The other keys are plain numbers and need no encoding.
    cvwebtools::UrlEncode(teamName, name);
    queueTemplatePost(findTeamLogo(logoId), "&team_name=" + name + Key("shopobjid", logoId), false, "join", "team");
}

void CSocialManager::postScore(int32_t score)
{
    // The score goes straight to the library instead of the queue, so one reported while logged
    // out is dropped.
    if (AutoShareOn() && FacebookLoggedIn())
        Library().updateScore(sociallib::CLIENT_SNS_FACEBOOK, score);
}

// Sends at most one post per call and returns at once while another is under way. It has to be
// called again after a post finishes for the queue to move on.
void CSocialManager::sendPendingOpenGraphPost()
{
    if (m_openGraphPostInFlight || m_pendingOpenGraphPosts.empty() || !m_openGraphEnabled)
        return;
    // Without Facebook the queue waits, whole, for the next log-in or resume.
    sociallib::ClientSNSInterface& library = Library();
    if (!library.isLoggedIn(sociallib::CLIENT_SNS_FACEBOOK) ||
        !library.checkRequestAdmission(sociallib::CLIENT_SNS_FACEBOOK,
                                       sociallib::SNS_REQUEST_TYPE_POST_OPEN_GRAPH_ACTION))
    {
        // Later calls stop at the first test until the flag is set again, so the library is not
        // asked each time. No post has been taken off the queue yet.
        m_openGraphEnabled = false;
        return;
    }
    // The post is moved out before pop_front destroys the queue's entry. Since it leaves the queue
    // before its result is known, a failed post is not sent again.
    const PendingOpenGraphPost post = std::move(m_pendingOpenGraphPosts.front());
    m_pendingOpenGraphPosts.pop_front();
    library.postOpenGraphAction(sociallib::CLIENT_SNS_FACEBOOK, kOpenGraphNamespace, post.action, post.objectUrl,
                                post.objectType);
    // onOpenGraphPostFinished clears this; until then no further post leaves the queue.
    m_openGraphPostInFlight = true;
}

// Wall posts

void CSocialManager::sendWallPost(const PendingWallPost& post)
{
    Library().postMessageToWallWithoutDialog(post.network, post.message, post.link, post.name, post.picture,
                                             post.description, post.actionLabel, post.caption);
}

// Returns true when the post was sent or is waiting for a log-in, and false when neither was
// possible; the caller then tells the player. True does not mean that the post has reached the
// wall.
bool CSocialManager::postOrKeepWallPost(PendingWallPost post, bool needsNetwork)
{
    post.network = sociallib::CLIENT_SNS_FACEBOOK;
    if (FacebookLoggedIn())
    {
        sendWallPost(post);
        return true;
    }
    // This is reached only while logged out. The library must admit the request, and with
    // needsNetwork the network must also be reachable, before a log-in is started.
    if (!Library().checkRequestAdmission(sociallib::CLIENT_SNS_FACEBOOK,
                                         sociallib::SNS_REQUEST_TYPE_POST_TO_WALL_WITHOUT_DIALOG) ||
        (needsNetwork && !COnlineManager::isNetworkReachable()))
        return false;
    // The slot is filled before connecting, so the post is ready however soon the log-in
    // completes. There is one slot, so a newer post replaces one still waiting.
    post.active = true;
    m_pendingWallPost = std::move(post);
    connectFacebook(kConnectionLocation);
    return true;
}

// Builds the post from the reward, then sends it or keeps it for a log-in. A reward type of 0 is
// the race's placement; other values are achievements with their own texts and value.
void CSocialManager::postRaceResult(int32_t rewardType, int32_t positionText)
{
    // One result at a time: m_wallPostAchievementId holds a single reward, and a second post would
    // overwrite it before the first has its result.
    if (m_wallPostInProgress)
        return;
    AchievementsManager& achievements = AchievementsManager::GetInstance();
    PendingWallPost post;
    post.link = StoreLink();
    post.picture = PictureBase() + achievements.FindRaceReward(rewardType).m_urlPath;
    const CSNSUserInfo* facebookUser = getNetworkUser(ESocialNetwork::Facebook);
    // While logged in, the name is the Facebook one, or empty if the user's details are not there;
    // while logged out, the local profile's name is used.
    const std::string player =
        FacebookLoggedIn() ? (facebookUser ? facebookUser->name : std::string()) : GetCurrentProfile().GetName();
    if (rewardType != 0)
    {
        const std::string achievement = achievements.GetProgressText(rewardType, true);
        post.description = OnlineText(kAchievementText);
        ReplaceFirst(post.description, "$name", player);
        ReplaceFirst(post.description, "$coin_amount", std::to_string(achievements.GetRewardValue(rewardType)));
        ReplaceFirst(post.description, "$ach_name", achievement);
        post.name = achievement;
    }
    else
    {
        // Without services the placement's coins count as 0, and the text shows that number.
        const int32_t coins = g_services ? g_services->GetLastRacePlacementCurrency() : 0;
        post.description = OnlineText(kRaceResultText);
        ReplaceFirst(post.description, "$name", player);
        ReplaceFirst(post.description, "$coin_amount", std::to_string(coins));
        // The text used is the one after positionText, so 10 shows text 11.
        ReplaceFirst(post.description, "$position", OnlineText(positionText + 1));
        post.name = OnlineText(kRaceResultName);
    }
    post.actionLabel = OnlineText(kActionLabelText);
    post.caption = OnlineText(kCaptionText);

    // Both are set before the post goes out, because onWallPostFinished needs them to store the
    // result under the right reward.
    m_wallPostInProgress = true;
    m_wallPostAchievementId = rewardType;
    // While logged out the status is left alone here; sendPendingWallPost sets it once the post
    // really goes.
    if (FacebookLoggedIn())
        achievements.SetEndRaceValue(rewardType, SharingStatus::InProgress);
    if (!postOrKeepWallPost(std::move(post), true))
    {
        // Nothing was sent or kept, so no finish call will come to clear the flag. Left set, it
        // would block later race posts.
        m_wallPostInProgress = false;
        ShowNoInternet(kCannotShareText);
        achievements.SetEndRaceValue(rewardType, SharingStatus::Failed);
    }
}

void CSocialManager::postTimeLimitedEventReward(int32_t rewardType)
{
    static constexpr const char* kTexts[][2] = {
        {"k_TLERewardType_GrandPrize title", "k_TLERewardType_GrandPrize description"},
        {"k_TLERewardType_CashPrize title", "k_TLERewardType_CashPrize description"},
        {"k_TLERewardType_CoinsPrize title", "k_TLERewardType_CoinsPrize description"},
    };
    PendingWallPost post;
    post.link = StoreLink();
    post.picture = PictureBase();
    // The table has three rows, so 0 to 2 are valid. Any other value leaves the name and
    // description empty, and the post is still tried.
    if (rewardType >= 0 && rewardType < static_cast<int32_t>(std::size(kTexts)))
    {
        post.name = kTexts[rewardType][0];
        post.description = kTexts[rewardType][1];
    }
    post.actionLabel = OnlineText(kActionLabelText);
    post.caption = OnlineText(kCaptionText);
    // This path does not ask for a reachable network and does not set m_wallPostInProgress, so on
    // its own it leaves the race rewards' status out of onWallPostFinished.
    if (!postOrKeepWallPost(std::move(post), false))
        ShowInfo(kCannotShareText);
}

void CSocialManager::onPhotoShared(const std::string& photo, const std::string& message)
{
    sociallib::ClientSNSInterface& library = Library();
    // Only the library's admission is tested here, not the log-in. A refused photo is not kept for
    // later.
    if (library.checkRequestAdmission(sociallib::CLIENT_SNS_FACEBOOK,
                                      sociallib::SNS_REQUEST_TYPE_POST_PHOTO_TO_WALL_WITHOUT_DIALOG))
        library.postPhotoToWall(sociallib::CLIENT_SNS_FACEBOOK, photo, message);
    else
        ShowInfo(kCannotShareText);
}

// Sends the post that postOrKeepWallPost kept, once the log-in is there. If it is not, the slot
// stays active and a later call tries again.
void CSocialManager::sendPendingWallPost()
{
    if (!m_pendingWallPost.active)
        return;
    // The stored value goes through the game's own network type and back, and the same result
    // serves for the log-in test and the post.
    const int32_t network = ToSnsLibraryNetwork(FromSnsLibraryNetwork(m_pendingWallPost.network));
    if (!Library().isLoggedIn(network))
        return;
    // The post goes once: a second log-in must not post it again.
    m_pendingWallPost.active = false;
    m_pendingWallPost.network = network;
    // The log-in was missing when the post was made, so the reward is marked here.
    // onWallPostFinished only records a result for a reward that is in progress.
    AchievementsManager::GetInstance().SetEndRaceValue(m_wallPostAchievementId, SharingStatus::InProgress);
    sendWallPost(m_pendingWallPost);
}

// Results

void CSocialManager::trackShare(int32_t location, int32_t type, int32_t network)
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    // Without a tracking manager the share goes uncounted, and nothing else is affected.
    if (!tracking)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["share_location"] = location;
    parameters["share_options"] = kShareOptions;
    parameters["share_type"] = type;
    parameters["social_network"] = network;
    tracking->addEvent(kTrackingShare, parameters);
}

// Settles the race reward's status if a race post was under way, then handles what is common to
// all wall posts: a success sends the link and is tracked, a failure ends there.
void CSocialManager::onWallPostFinished(bool failed)
{
    if (m_wallPostInProgress)
    {
        m_wallPostInProgress = false;
        AchievementsManager& achievements = AchievementsManager::GetInstance();
        // Only an InProgress status is replaced by Success or Failed. If it has changed meanwhile,
        // it is kept and the failure message is not shown either.
        if (achievements.GetEndRaceValue(m_wallPostAchievementId) == SharingStatus::InProgress)
        {
            achievements.SetEndRaceValue(m_wallPostAchievementId,
                                         failed ? SharingStatus::Failed : SharingStatus::Success);
            if (failed)
                ShowNoInternet(kShareFailedText);
        }
    }
    if (failed)
        return;
    m_facebookLink.send();
    trackShare(kWallPostLocation, kShareTypeWall, kShareOnFacebook);
}

void CSocialManager::onPhotoPostFinished(bool failed)
{
    // The notification is shown for both results, with 0 for a failure and 1 for a success.
    if (g_services)
        g_services->ShowNotification(failed ? 0 : 1);
    if (failed)
        return;
    m_facebookLink.send();
    trackShare(kPhotoLocation, kShareTypeWall, kShareOnFacebook);
}

void CSocialManager::onOpenGraphPostFinished(bool failed)
{
    // Cleared before the result is looked at: if a failure left it set, no later post could leave
    // the queue.
    m_openGraphPostInFlight = false;
    if (failed)
        return;
    m_facebookLink.send();
    // Actions are tracked with location 0 and their own share type, which sets them apart from
    // wall and photo posts.
    trackShare(0, kShareTypeAction, kShareOnFacebook);
}
