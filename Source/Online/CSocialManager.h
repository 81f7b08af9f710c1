#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Online/CPlayerProfileOnline.h"
#include "Online/CRedirectLink.h"
#include "Online/SocialNetwork.h"
#include "Profile/MenuListener.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBinaryStream;
namespace sociallib
{
class DynamicDataBuffer;
}
class CChallengeOpponent;
struct OnlineReply;
struct TrackCheckpointsData;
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

/// The player's side of the social networks: the own online profile, friends, posts and team logos.
class CSocialManager : public OwnedSingleton<CSocialManager>
{
public:
    CSocialManager();
    ~CSocialManager();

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
    /// A network log-in succeeded: the player's record there is made new and its user id is asked for. A player
    /// banned from the social features is logged out again.
    void onNetworkLoggedIn(ESocialNetwork network, int32_t connectionLocation);
    /// The network's user id arrived: it is recorded, and the credential is offered to the online account.
    void onUidReceived(int32_t snsNetwork, const std::string& uid, const std::string& token);
    void onUidFailed(ESocialNetwork network);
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
    /// Asks the social library for the player's friends on a network, by the library's id (4 Facebook, 5 Game
    /// Center); their ids arrive in `networkFriendIds`.
    void requestNetworkFriends(int32_t socialLibraryNetwork);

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
    void clearPendingFriendIds() { pendingFriendIds.clear(); }
    bool isPendingFriendId(const std::string& credential) const;

    // Friend list queries. An index outside the list gives 0, false, -1 or the empty text.

    int32_t getFriendCount() const { return static_cast<int32_t>(friendProfiles.size()); }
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
    CRedirectLink& getRedirectLink() { return redirectLink; }

    /// The profiles asked for at once; a longer list is sent in several requests, so that no address grows long.
    static constexpr int32_t kFriendBatchSize = 50;
    /// Friend ids by network, as the social library delivers them; index 0 belongs to no network.
    std::array<std::vector<std::string>, 5> networkFriendIds;
    /// Credentials of network friends whose pictures are stored as avatar files.
    std::vector<std::string> avatarCredentials;
    /// Server time of the last friend list of a network; 0 for none, or once the periodic refresh has asked again.
    uint32_t lastFriendsFetchTime = 0;
    bool isSaveProfilePending() const { return saveProfilePending; }
    const std::vector<std::shared_ptr<CSNSUserInfo>>& getNetworkFriends() const { return networkFriends; }

    // Stories and platform achievements, sent to the networks on which the player is logged in

    void postAchievement(int32_t achievementId);
    void postLevelUp(int32_t level);
    void postBuyCar(int32_t carId);
    void postBuyUpgrade(int32_t upgradeId);
    void postUseFriendForMechanic();
    void postCompleteEvent(int32_t eventId, int32_t carId);
    void postCompleteChampionship(int32_t championshipId, int32_t carId);
    void postCompleteBracket(int32_t bracketId, int32_t carId);
    /// The race result (reward type 0) or an award of the race (1 to 7), with the packed text id, less one, of the
    /// place. Its progress goes to the share status of that reward type in the achievements' end-of-race list.
    void postRaceResult(int32_t rewardType, int32_t positionText);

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
    std::vector<std::string> pendingFriendIds;
    bool saveProfilePending = false;  ///< the update saves the player profile
    std::shared_ptr<CPlayerProfileOnline> requestedProfile = std::make_shared<CPlayerProfileOnline>();
    std::string requestedCredential;
    int32_t profileRetryCount = 0;  ///< failed reads of the requested profile since the last reset
    std::vector<std::shared_ptr<CPlayerProfileOnline>> opponentProfiles;
    MenuListener firstListener;
    CRedirectLink redirectLink;
    bool m_loggedInOnline = false;
    int32_t m_myProfileLoadFailures = 0;
    MenuListener m_thirdListener;
    MenuListener m_loginListener;
    std::vector<CCrewPlayer> m_crewPlayers;
    std::vector<CTemplateOpenGraphObject> m_openGraphObjects;
    std::vector<CTemplateTeamLogo> m_teamLogos;
    std::unique_ptr<CTemplateTeamLogoColors> m_teamLogoColors;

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

/// The display form of a user name on a network: a name longer than 20 bytes is shortened to its first word and
/// the initial of its last, or cut to 17 bytes and "...". A cut never splits a UTF-8 character.
std::string ShortenNetworkUserName(const std::string& name);
/// The form of a network name that the player profile takes: "first-word initial." unless the name starts with, or
/// its last word begins with, a blank, a digit or punctuation, or has no blank.
std::string MakeProfileName(const std::string& name);

/// Starts one of the game's networks (1 Game Center, 2 Facebook) unless it has started.
void InitSocialNetwork(CSocialManager& social, int32_t network);

/// How many friends the current profile has invited to the game.
int32_t GetInvitedFriendCount();
