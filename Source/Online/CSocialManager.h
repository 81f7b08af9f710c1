#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Online/CPlayerProfileOnline.h"
#include "Online/CRedirectLink.h"
#include "Online/SocialNetwork.h"
#include "Profile/MenuListener.h"
#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlConnection.h"
#include "cvwebtools/UrlRequest.h"
#include "cvwebtools/UrlResponse.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBinaryStream;
namespace sociallib
{
class DataBuffer;
class DynamicDataBuffer;
class SNSUserData;
}  // namespace sociallib
class CChallengeOpponent;
class SocialServices;
struct OnlineReply;
struct TrackCheckpointsData;
struct CComponentOpenGraphData;
struct CTemplateOpenGraphObject;
struct CTemplateTeamLogo;
struct CTemplateTeamLogoColors;

/// One user on a social network: the player on each network, and each of the player's friends there.
struct CSNSUserInfo
{
    std::string userId;       ///< the id on the network: a credential's text after the colon
    std::string name;         ///< the name on the network
    std::string avatar;       ///< the address of the user's picture
    std::string networkName;  ///< the network's credential-type text
    int32_t network = 0;      ///< `ESocialNetwork`
};

/// Someone who can be hired as a crew member or a mechanic. A friend taken in from the friends' profiles has the
/// path of its avatar file as `avatar` and the network it was found through as `socialNetwork`.
struct CCrewPlayer
{
    std::string displayName;
    std::string avatar;      ///< A file name, a path or a URL; may be empty
    std::string credential;  ///< "network:id"; unique
    int32_t level = 0;
    bool fixed = false;  ///< One of the bots that are always on offer, for a price
    ESocialNetwork socialNetwork = ESocialNetwork::None;

    /// Highest level first.
    static bool greaterByValue(const CCrewPlayer& first, const CCrewPlayer& second)
    {
        return first.level > second.level;
    }
};

/// One OpenGraph action waiting to be sent: the verb, the publisher page of the object and the object's type.
struct PendingOpenGraphPost
{
    std::string action;
    std::string objectUrl;
    std::string objectType;
};

/// The one wall post that waits for a Facebook log-in, with its texts in the order the library takes them.
struct PendingWallPost
{
    bool active = false;
    int32_t network = 4;  ///< the social library's network
    std::string message;
    std::string link;
    std::string name;
    std::string picture;
    std::string description;
    std::string actionLabel;
    std::string caption;
};

/// What a queued friends request is for.
enum class EFriendsDataRequest : int32_t
{
    PlayingFriends = 0,
    NonPlayingFriends = 1,
};

/// What a queued user-data request is for.
enum class EUserDataRequest : int32_t
{
    FriendsPage = 0,
    NonPlayingFriendsPage = 1,
    Requested = 2,  ///< for another manager
};

/// A Facebook friend who does not play, whom the player can invite.
struct NonPlayingSNSFriend
{
    std::string id;
    std::string name;
};

/// The player's side of the social networks: the own online profile, friends, posts and team logos.
class CSocialManager : public OwnedSingleton<CSocialManager>
{
public:
    CSocialManager();
    ~CSocialManager();

    /// The menus and the race as the social manager sees them; null shows nothing.
    static void SetServices(SocialServices* services);

    void reset();
    void update(int32_t dtMs);

    // The online log-in

    /// Sets the online manager's credential type to the anonymous one and asks for the anonymous log-in.
    void loginAnonymous();
    /// The online log-in has finished.
    void onOnlineLogin();
    bool isLoggedInOnline() const { return m_loggedInOnline; }
    /// Loads the player's own online profile document.
    void loadMyProfile();
    /// Asks for the account information of the player's credential.
    void requestMyAccountInfo();
    void resetMyProfileLoadFailures() { m_myProfileLoadFailures = 0; }
    /// The stored profile arrived: it becomes the local player's online profile.
    void onMyProfileLoaded(const Json::Value& document);
    /// 404 builds the profile from the player's own data; any other failure loads again, three times at most.
    void onMyProfileLoadFailed(int32_t resultCode);
    void retryLoadMyProfile();
    void applyMyProfileDocument(const Json::Value& document);
    /// Fills the document's missing members from the player profile; a null document only starts the profile.
    void completeMyProfile(Json::Value& document);
    /// The ban of the player's online profile goes into the player profile and its dialogs open.
    void applyBanFlags();
    /// Logs that network out; nothing when the player is not logged in there.
    void logout(ESocialNetwork network);
    /// Ask the library to log out without looking at the log-in state; it reports the outcome.
    void logoutGameCenter();
    void logoutFacebook();
    /// Game Center, then Facebook, each when it is logged in.
    void logoutAll();
    /// Starts a network log-in: 0 when the network is logged in already, else 1 (a refused log-in comes back as a
    /// failed one).
    int32_t login(ESocialNetwork network);
    /// The menus' and the posts' Facebook log-in: the no-internet pop-up when the network is down, at once the steps
    /// after a log-in when Facebook is logged in already, else a log-in.
    void connectFacebook(int32_t connectionLocation);
    /// Nothing: Game Center signs in when the social session starts.
    void connectGameCenter(int32_t connectionLocation, bool flag);
    /// The tracking value of the running log-in's connection location.
    int32_t getPendingLoginAction() const { return m_pendingLoginAction; }
    /// A network log-in succeeded: the player's record there is made new and its user id is asked for. A player
    /// banned from the social features is logged out again.
    void onNetworkLoggedIn(ESocialNetwork network, int32_t connectionLocation);
    /// The network's user id arrived: it is recorded, and the credential is offered to the online account.
    void onUidReceived(int32_t snsNetwork, const std::string& uid, const std::string& token);
    void onUidFailed(ESocialNetwork network);
    /// The online log-in with Game Center's player: once it has succeeded, his match token is stored.
    void onGameCenterLoginFinished(const OnlineReply& reply);
    void onLoginFailed(ESocialNetwork network, int32_t connectionLocation);
    /// The player's name on a network arrived: it becomes the profile's name, but for a Facebook name while Game
    /// Center is logged in.
    void onNameReceived(ESocialNetwork network, const std::string& name);
    /// Asks the network for the player's picture; the friends are asked for once it has come or failed.
    void requestMyAvatar(ESocialNetwork network);
    /// At most one finished request of the social library, handled by its kind.
    void handleSocialResponses();
    /// The network initialisations, or a log-in, run; friend requests wait meanwhile.
    bool isSocialLoginInProgress() const { return m_loginInProgress; }
    /// Starts the social session once the online log-in is done: Facebook always, Game Center when allowed.
    void startSocialSession(bool withGameCenter);
    /// The player's record on a network; null when not logged in there.
    const CSNSUserInfo* getNetworkUser(ESocialNetwork network) const;
    /// Shows, or stops showing, that the player is being logged in to the network.
    void showLoggingIn(ESocialNetwork network, bool loggingIn);

    void onPause();
    void onResume();
    /// Hands an address that opened the game to the network the player uses; false when there is none or it declines.
    bool handleOpenURL(const std::string& url);
    bool isLoggedIn(ESocialNetwork network) const;
    /// Offers a tracking event to the networks; none of them reports one.
    void onTrackingEvent(int32_t eventId, int32_t flag);
    /// The platform's view of the achievements earned on Game Center; nothing opens unless the player is logged in
    /// there.
    void showGameCenterAchievements();
    /// The player's name on the network, shortened for display; empty when not logged in.
    std::string getNetworkUserName(ESocialNetwork network) const;
    const CPlayerProfileOnline& getMyProfile() const { return *myProfile; }
    CPlayerProfileOnline& getMyProfile() { return *myProfile; }
    /// The local player's cached avatar picture; empty when there is none.
    std::string getMyAvatarPath() const;
    /// The currency bar's listener: told 0x90000 with 1 when the friends to invite have loaded, 0 when that failed.
    void setThirdListener(MenuListener listener) { m_thirdListener = std::move(listener); }
    /// The main menu's listener: told 0x60000 with 1 when the friends are asked for again, 0x60001 with 1 when a
    /// network's log-out finished.
    void setLoginListener(MenuListener listener) { m_loginListener = std::move(listener); }
    void clearLoginListener() { m_loginListener = nullptr; }
    /// Asks the social library for the player's friends who play on a network, by the library's id (4 Facebook, 5
    /// Game Center); their ids arrive in `m_networkFriendIds`, and their user data follows in pages.
    void requestFriends(int32_t socialLibraryNetwork);

    // The friends' user data, in pages of `kUserDataPageSize` ids

    /// Facebook's log-in steps again, from the next update, unless a log-in runs or Facebook is logged out.
    void requestFacebookFriends();
    /// The friends' profiles are asked for again; the friends to invite too, when they were wanted.
    void refreshFriends();
    void requestFriendsUserDataPage(int32_t socialLibraryNetwork);
    void onFriendsUserDataReceived(int32_t socialLibraryNetwork,
                                   const std::map<std::string, sociallib::SNSUserData>& users);
    void onFriendsUserDataFailed(int32_t socialLibraryNetwork);
    /// The names and pictures of users of a network (1 Game Center, 2 Facebook) for another manager; at most
    /// `kUserDataPageSize` ids.
    void queueUserDataRequest(ESocialNetwork network, const std::vector<std::string>& ids);
    void onRequestedUserDataReceived(int32_t socialLibraryNetwork,
                                     const std::map<std::string, sociallib::SNSUserData>& users);
    /// Writes a person's picture to the avatar file that the name source names, or, for Facebook without bytes,
    /// queues its https address for download there.
    void storeAvatar(int32_t socialLibraryNetwork, const std::string& nameSource, const sociallib::DataBuffer& image,
                     const std::string& pictureUrl);
    static constexpr int32_t kUserDataPageSize = 100;

    // Facebook friends who do not play, and invitations to them

    /// Asks Facebook for them; while Facebook is logged out, its log-in starts and they are asked for after it.
    void requestNonPlayingFriends();
    void onNonPlayingFriendsReceived(const std::vector<std::string>& ids);
    void onNonPlayingFriendsDataReceived(const std::map<std::string, sociallib::SNSUserData>& users);
    void onNonPlayingFriendsDataFailed();
    bool isNonPlayingFriendsDataLoaded() const { return m_nonPlayingFriendsLoaded; }
    int32_t getNonPlayingFriendCount() const { return static_cast<int32_t>(m_nonPlayingFriends.size()); }
    /// The first word of the friend's name.
    std::string getNonPlayingFriendName(int32_t index) const;
    /// Where the friend's picture is, or will be, kept.
    std::string getNonPlayingFriendAvatarPath(int32_t index) const;
    /// A Facebook game request to the friends at those indices.
    void inviteFriends(const std::vector<int32_t>& indices);
    void clearNonPlayingFriendNames() { m_nonPlayingFriends.clear(); }
    void onGameRequestSent();
    void onGameRequestFailed();

    // Friends' online profiles

    /// Makes the network friends again from their ids and asks for their profiles, in batches.
    void rebuildFriendList();
    /// The profiles of the network friends first (inclusive) to last (exclusive), in batches of `kFriendBatchSize`.
    void requestFriendProfiles(int32_t first, int32_t last);
    /// A batch arrived: its friends who play join the friends' profiles, and changed friend counts are reported.
    void onFriendProfilesReceived(const std::vector<Json::Value>& replies, const Json::Value& trackingInfo);
    void onFriendProfilesFailed() {}
    /// The first friends' profile that shares a linked credential with the profile; -1 for none.
    int32_t findFriendByLinkedCredentials(const CPlayerProfileOnline& profile) const;
    /// A linked credential of the profile is the local player's own.
    static bool isOwnProfile(const CPlayerProfileOnline& profile);
    void clearFriends() { friendProfiles.clear(); }
    void clearNetworkFriends() { networkFriends.clear(); }
    /// Asks one of the two global networks for its friends again, 1800 s of server time after the last list.
    void refreshFriendsPeriodically();
    /// Told (0x3000A, 1, -1, user) when friends' profiles have been taken in.
    using FriendsListener = std::function<void(int32_t event, int32_t value, int32_t index, void* user)>;
    void setFriendsListener(FriendsListener listener, void* user);
    void clearFriendsListener() { setFriendsListener(nullptr, nullptr); }
    bool hasFriendsListener() const { return static_cast<bool>(friendsListener); }

    // Players invited into the player's team whose answer has not come yet.

    /// A credential already listed is not added again.
    void addPendingFriendId(const std::string& credential);
    void clearPendingFriendIds() { m_pendingFriendIds.clear(); }
    bool hasPendingFriendId(const std::string& credential) const;

    // Friend list queries. An index outside the list gives 0, false, -1 or the empty text.

    int32_t getFriendCount() const { return static_cast<int32_t>(friendProfiles.size()); }
    std::string getFriendDisplayName(int32_t index) const;
    std::string getFriendCredential(int32_t index) const;
    uint32_t getFriendRating(int32_t index) const;
    /// The track -1 sums all tracks.
    uint32_t getFriendGoldMedals(int32_t index, int32_t track) const;
    uint32_t getFriendSilverMedals(int32_t index, int32_t track) const;
    uint32_t getFriendBronzeMedals(int32_t index, int32_t track) const;
    /// The entries 0 to the index, inclusive, that are marked as in the friend list.
    int32_t countFriendsInList(int32_t index) const;
    bool isLocalPlayerAt(int32_t index) const;
    bool friendHasBestLap(int32_t index, int32_t track) const;
    /// In milliseconds.
    int64_t getFriendBestLap(int32_t index, int32_t track) const;
    std::string getFriendAvatarPath(int32_t index) const;
    bool hasFriendWithLinkedCredential(const std::string& credential) const;
    /// Puts the local player's loaded profile among the friends, once, and sorts them.
    void addLocalPlayerToFriends();
    void removeLocalPlayerFromFriends();
    /// Highest rating first.
    void sortFriendsByRating();

    // The profile that the player-profile screen shows

    /// A generated challenge opponent's profile is taken from the opponents' profiles; any other is read.
    void loadRequestedProfile(const std::string& credential);
    void requestFriendProfile(int32_t index);
    void requestProfile(const std::string& credential);
    void onRequestedProfileReceived(const std::vector<Json::Value>& replies);
    /// Read again three times after a reset of the manager; after that each failure is told at once.
    void onRequestedProfileFailed();
    /// One object for the manager's life; its document is empty while a read runs.
    std::shared_ptr<CPlayerProfileOnline> getRequestedProfile() const { return requestedProfile; }
    /// Told (0x40000, 1) when the requested profile is ready, (0x40000, 0) when it could not be read.
    void setFirstListener(MenuListener listener) { firstListener = std::move(listener); }

    // Challenge opponents' profiles

    /// One batch request for the profiles of real opponents.
    void requestProfiles(const std::vector<std::string>& credentials);
    /// The router's callback of that request.
    void onOpponentProfilesFinished(const OnlineReply& reply);
    void onOpponentProfilesReceived(const std::vector<Json::Value>& replies);
    void onOpponentProfilesFailed() {}
    /// The profile of an opponent that the game generated, from its recorded run.
    void addOpponentProfile(const CChallengeOpponent& opponent, const boost::shared_ptr<TrackCheckpointsData>& run);
    void clearOpponentProfiles() { opponentProfiles.clear(); }
    const std::vector<std::shared_ptr<CPlayerProfileOnline>>& getOpponentProfiles() const { return opponentProfiles; }
    /// The clan of a viewed profile has arrived.
    void onClanLoaded();

    /// Tells each friend whose best lap on the track the player has just beaten, in the friend's language.
    void notifyFriendsOfBeatenLaps(int32_t track, uint32_t previousBest, uint32_t newBest);

    /// The redirect link's address and template, from the online configuration's "hit_link_url" and
    /// "hit_link_query".
    void readHitLinkConfig(const Json::Value& config);
    CRedirectLink& getRedirectLink() { return m_facebookLink; }

    /// The profiles asked for at once; a longer list is sent in several requests, so that no address grows long.
    static constexpr int32_t kFriendBatchSize = 50;
    /// Friend ids by network, as the social library delivers them; index 0 belongs to no network.
    std::array<std::vector<std::string>, 5> m_networkFriendIds;
    /// By network: where the next page of the friends' user data starts.
    std::array<int32_t, 5> m_friendIdsOffset{};
    /// Credentials of network friends whose pictures are stored as avatar files.
    std::vector<std::string> m_avatarCredentials;
    /// Server time of the last friend list of a network; 0 for none, or once the periodic refresh has asked again.
    uint32_t m_lastFriendsFetchTime = 0;
    bool isSaveProfilePending() const { return saveProfilePending; }
    const std::vector<std::shared_ptr<CSNSUserInfo>>& getNetworkFriends() const { return networkFriends; }

    // OpenGraph actions on Facebook, while the profile shares automatically. Each is queued, and the update sends
    // one at a time.

    /// Nothing for an achievement without an OpenGraph object.
    void postAchievement(int32_t achievementId);
    void postLevelUp(int32_t level);
    void postBuyCar(int32_t carId);
    void postBuyUpgrade(int32_t upgradeId);
    void postUseFriendForMechanic();
    void postCompleteEvent(int32_t eventId, int32_t carId);
    void postCompleteChampionship(int32_t championshipId, int32_t carId);
    /// The car is not named in the post.
    void postCompleteBracket(int32_t bracketId, int32_t carId = 0);
    void postWinChallenge();
    /// The lap time as the online profile stores best laps.
    void postFastestLap(int32_t lapTime, int32_t trackId);
    /// The team's name and the id of its logo.
    void postJoinTeam(const std::string& teamName, int32_t logoId);
    /// The rating as the player's Facebook score.
    void postScore(int32_t score);
    /// Sends the first queued action unless one is on its way; without Facebook the queue waits for its log-in.
    void sendPendingOpenGraphPost();
    const std::deque<PendingOpenGraphPost>& getPendingOpenGraphPosts() const { return m_pendingOpenGraphPosts; }

    // Wall posts

    /// The race result (end-race achievement 0) or an award of the race, with the packed text id, less one, of the
    /// place. Its progress goes to the share status of that achievement in the end-of-race list. Without Facebook the
    /// post waits for its log-in.
    void postRaceResult(int32_t rewardType, int32_t positionText);
    /// 0 the grand prize, 1 the cash prize, 2 the coins prize of a time-limited event.
    void postTimeLimitedEventReward(int32_t rewardType);
    /// The screenshot that the share view took, as JPEG bytes, with the player's message.
    void onPhotoShared(const std::string& photo, const std::string& message);
    /// Sends the wall post that waited for a log-in, once.
    void sendPendingWallPost();
    const PendingWallPost& getPendingWallPost() const { return m_pendingWallPost; }
    bool isWallPostInProgress() const { return m_wallPostInProgress; }

    // Game Center, while the player is logged in there

    /// The achievement's Game Center identifier is unlocked there.
    void reportAchievement(int32_t achievementId);
    /// The family achievement of a track (flag 0) is unlocked; other flags report nothing.
    void reportTrackAchievement(int32_t trackId, int32_t flag);
    void reportChampionshipAchievement(int32_t championshipId, int32_t flag);
    /// The identifier of the all-turns achievement of a track; empty for a flag other than 0.
    std::string makeTrackAchievementId(int32_t trackId, int32_t flag) const;
    std::string makeChampionshipAchievementId(int32_t championshipId, int32_t flag) const;
    /// Nothing for an empty identifier.
    void unlockGameCenterAchievement(const std::string& identifier);
    /// Every achievement the player has earned, by number, the tracks' and championships' in their list order at
    /// the place of their family; reported to Game Center when logged in there.
    std::vector<std::string> syncGameCenterAchievements();
    /// Nothing for an empty board or a score of 0 or less.
    void postGameCenterScore(const std::string& board, int32_t score);

    // Crew players. With `friendsOnly` an index skips the bots. One out of range gives the empty text, -1 or false.

    /// Appends a friend, in place of an entry with the same credential.
    void addCrewPlayer(CCrewPlayer player);
    /// Highest level first.
    void sortCrewPlayers();
    int32_t getCrewPlayerCount(bool friendsOnly) const;
    int32_t findCrewPlayer(const std::string& credential) const;
    bool isCrewPlayerFixed(int32_t index) const;
    std::string getCrewPlayerDisplayName(int32_t index, bool friendsOnly) const;
    std::string getCrewPlayerAvatar(int32_t index, bool friendsOnly) const;
    /// The picture to show; empty while one that must be downloaded is missing.
    std::string getCrewPlayerAvatarPath(int32_t index, bool friendsOnly) const;
    std::string getCrewPlayerCredential(int32_t index, bool friendsOnly) const;
    int32_t getCrewPlayerLevel(int32_t index, bool friendsOnly) const;
    /// Seconds until the friend can be hired again.
    int32_t getCrewPlayerCooldown(int32_t index, bool friendsOnly) const;
    bool canHireCrewPlayer(int32_t index, bool friendsOnly) const;
    /// Starts the friend's cooldown and reports the hire. A mechanic is hired with `friendsOnly` and the item -1.
    void hireCrewPlayer(int32_t index, bool friendsOnly, int32_t crewItemId);

    // The crew friends' pictures, fetched from their https addresses into their avatar files

    /// Reads which address each avatar file came from; a missing or damaged file changes nothing.
    void loadAvatarUrlCache();
    void saveAvatarUrlCache() const;
    /// A pass over the crew list starts with the next update, unless one runs.
    void startAvatarDownloads();
    cvwebtools::Result startAvatarDownload(cvwebtools::Result (CSocialManager::*setup)(cvwebtools::UrlRequest&));
    cvwebtools::Result setupAvatarRequest(cvwebtools::UrlRequest& request);
    /// Stores the picture of a download that has ended well; the handles are let go.
    cvwebtools::Result onAvatarDownloaded(cvwebtools::UrlResponse response);
    bool isAvatarDownloadActive() const { return m_avatarDownloadActive; }
    const Json::Value& getAvatarUrlCache() const { return m_avatarUrlCache; }

    // Records of the game data

    void loadOpenGraphObject(CBinaryStream& stream);
    void loadTeamLogo(CBinaryStream& stream);
    void loadTeamLogoColors(CBinaryStream& stream);
    /// The first logo for an unknown id.
    const CTemplateTeamLogo& findTeamLogo(int32_t logoId) const;
    const std::vector<CTemplateOpenGraphObject>& getOpenGraphObjects() const { return m_openGraphObjects; }
    const std::vector<CTemplateTeamLogo>& getTeamLogos() const { return m_teamLogos; }
    const CTemplateTeamLogoColors& getTeamLogoColors() const { return *m_teamLogoColors; }

private:
    void resetCrewPlayers();
    const CCrewPlayer& getCrewPlayer(int32_t index, bool friendsOnly) const;

    const CPlayerProfileOnline* findFriend(int32_t index) const;

    std::shared_ptr<CPlayerProfileOnline> myProfile = std::make_shared<CPlayerProfileOnline>();
    std::vector<std::shared_ptr<CSNSUserInfo>> networkFriends;
    std::vector<std::shared_ptr<CPlayerProfileOnline>> friendProfiles;  ///< may hold the local player's own
    bool localPlayerInserted = false;
    FriendsListener friendsListener;
    void* friendsListenerUser = nullptr;
    std::vector<std::string> m_pendingFriendIds;
    bool saveProfilePending = false;  ///< the update saves the player profile
    std::shared_ptr<CPlayerProfileOnline> requestedProfile = std::make_shared<CPlayerProfileOnline>();
    std::string requestedCredential;
    int32_t profileRetryCount = 0;  ///< failed reads of the requested profile since the last reset
    std::vector<std::shared_ptr<CPlayerProfileOnline>> opponentProfiles;
    MenuListener firstListener;
    CRedirectLink m_facebookLink;
    bool m_loggedInOnline = false;
    int32_t m_myProfileLoadFailures = 0;
    MenuListener m_thirdListener;
    MenuListener m_loginListener;
    std::vector<CCrewPlayer> m_crewPlayers;
    std::vector<CTemplateOpenGraphObject> m_openGraphObjects;
    std::vector<CTemplateTeamLogo> m_teamLogos;
    std::unique_ptr<CTemplateTeamLogoColors> m_teamLogoColors;

    /// The first object record with the id, else the first record.
    const CTemplateOpenGraphObject& findOpenGraphObject(int32_t objectId) const;
    static SocialServices* services();
    /// The log-in steps of the first network that waits for them, once it has started.
    void startPendingNetworkLogIn();
    void queueOpenGraphPost(std::string action, std::string objectUrl, std::string objectType);
    /// A post about a template's object: its publisher page, the post's own keys and, when asked, the VK markers.
    /// Nothing without object records.
    void queueTemplatePost(const CComponentOpenGraphData& data, const std::string& keys, bool vkSuffix,
                           const char* action, const char* objectType);
    void sendWallPost(const PendingWallPost& post);
    /// Queues the wall post, or keeps it for the Facebook log-in that it starts; false when it can do neither.
    bool postOrKeepWallPost(PendingWallPost post, bool needsNetwork);
    void onWallPostFinished(bool failed);
    void onPhotoPostFinished(bool failed);
    void onOpenGraphPostFinished(bool failed);
    /// The share tracking event of a post that went out.
    void trackShare(int32_t location, int32_t type, int32_t network);

    std::deque<PendingOpenGraphPost> m_pendingOpenGraphPosts;
    bool m_openGraphPostInFlight = false;
    bool m_openGraphEnabled = true;
    bool m_wallPostInProgress = false;
    static constexpr int32_t kNoWallPostAchievement = 8;
    int32_t m_wallPostAchievementId = kNoWallPostAchievement;
    PendingWallPost m_pendingWallPost;

    /// The user-data page that starts at `offset`: `kUserDataPageSize` ids at most.
    static std::vector<std::string> pageOf(const std::vector<std::string>& ids, int32_t offset);
    void continueFriendsUserData(int32_t socialLibraryNetwork);
    void continueNonPlayingFriendsData(int32_t outcome);
    /// Game Center's pictures of those users, one request each.
    void requestGameCenterAvatars(const std::vector<std::string>& ids);
    /// The finished friends, user-data and picture requests of other users.
    void onFriendsFinished(int32_t socialLibraryNetwork, bool failed);
    void onUserDataFinished(int32_t socialLibraryNetwork, bool failed);
    void onUserAvatarFinished(int32_t socialLibraryNetwork, bool failed);

    /// The crew player's picture must be fetched: it has an address, and no file, or one of another address.
    bool needsAvatarDownload(int32_t index) const;
    /// One frame of a pass: the running download ends, and the next one starts.
    void stepAvatarDownloads();

    Json::Value m_avatarUrlCache;
    // The web tools come first, so that the handles are let go before them.
    cvwebtools::CvWebTools m_webTools;
    cvwebtools::UrlConnection m_connection;
    cvwebtools::UrlRequest m_request;
    cvwebtools::UrlResponse m_response;
    bool m_avatarDownloadActive = false;
    int32_t m_avatarDownloadIndex = -1;

    std::deque<EUserDataRequest> m_userDataRequests;
    std::deque<EFriendsDataRequest> m_friendsDataRequests;
    std::deque<std::string> m_pendingAvatarIds;  ///< Game Center ids whose picture is asked for
    std::deque<int32_t> m_pendingNetworkInits;   ///< the library's networks whose log-in steps wait
    std::vector<std::string> m_nonPlayingFriendIds;
    int32_t m_nonPlayingIdsOffset = 0;
    std::vector<NonPlayingSNSFriend> m_nonPlayingFriends;
    bool m_nonPlayingFriendsLoaded = false;
    bool m_nonPlayingFriendsWanted = false;
    std::vector<int32_t> m_invitedFriendIndices;
    Json::Value m_pendingInvitedIds = Json::Value(Json::arrayValue);  ///< invited, not yet in the profile's list

    /// Writes the player's picture whole to the one file of the network that the game reads it from.
    void storeMyAvatar(ESocialNetwork network, const sociallib::DynamicDataBuffer& picture);
    /// The friends of the networks are dropped: the list holds the local player only.
    void dropFriendList();

    static constexpr int32_t kDefaultConnectionLocation = 52018;
    bool m_loginInProgress = false;
    int32_t m_currentSnsNetwork = 0;  ///< the library's network of the last log-in; opened addresses go to it
    std::array<std::shared_ptr<CSNSUserInfo>, 5> m_networkUsers;
    std::array<bool, 5> m_wasLoggedIn{};
    ESocialNetwork m_lastLoginNetwork = ESocialNetwork::None;
    int32_t m_pendingLoginAction = kDefaultConnectionLocation;
    bool m_gameCenterLoginFailed = false;
};

/// Whether the social library shows Game Center's log-in sheet now. Game thread.
bool IsGameCenterLoginPresented();

/// The display form of a user name on a network: a name longer than 20 bytes is shortened to its first word and
/// the initial of its last, or cut to 17 bytes and "...". A cut never splits a UTF-8 character.
std::string ShortenNetworkUserName(const std::string& name);
/// The form of a network name that the player profile takes: "first-word initial." unless the name starts with, or
/// its last word begins with, a blank, a digit or punctuation, or has no blank.
std::string MakeProfileName(const std::string& name);

/// Starts one of the game's networks (1 Game Center, 2 Facebook) unless it has started.
void InitSocialNetwork(CSocialManager& social, int32_t network);

/// The whole of a file of the read-only data, ending with a zero byte; only that byte for a file that cannot be read.
/// The social library reads its configuration with it.
std::unique_ptr<char[]> ReadConfigFile(const char* fileName);

/// How many friends the current profile has invited to the game.
int32_t GetInvitedFriendCount();
