#pragma once

#include "App/Core/OwnedSingleton.h"
#include "Online/CPlayerProfileOnline.h"
#include "Online/SocialNetwork.h"
#include "Profile/MenuListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBinaryStream;
struct CTemplateOpenGraphObject;
struct CTemplateTeamLogo;
struct CTemplateTeamLogoColors;

/// Someone who can be hired as a crew member or a mechanic.
struct CCrewPlayer
{
    std::string displayName;
    std::string avatar;      ///< A file name, a path or a URL; may be empty
    std::string credential;  ///< "network:id"; unique
    int32_t level = 0;
    bool fixed = false;  ///< One of the bots that are always on offer, for a price
    ESocialNetwork socialNetwork = ESocialNetwork::None;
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
    const CPlayerProfileOnline& getMyProfile() const { return m_myProfile; }
    CPlayerProfileOnline& getMyProfile() { return m_myProfile; }
    /// The local player's cached avatar picture; empty when there is none.
    std::string getMyAvatarPath() const;
    /// The currency bar's listener: told 0x90000 with 1 when the friends to invite have loaded, 0 when that failed.
    void setThirdListener(MenuListener listener) { m_thirdListener = std::move(listener); }
    /// The main menu's listener: told 0x60000 with 1 when the friends are asked for again, 0x60001 with 1 when a
    /// network's log-out finished.
    void setLoginListener(MenuListener listener) { m_loginListener = std::move(listener); }
    void clearLoginListener() { m_loginListener = nullptr; }
    /// The profile that the profile explorer shows next, by credential.
    void setProfileToView(const std::string& credential);
    /// The profile asked for with `setProfileToView` once it has arrived; null until then.
    std::shared_ptr<const CPlayerProfileOnline> getViewedProfilePtr() const;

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
    void unlockAchievement(int32_t achievementId);
    void unlockTrackAchievement(int32_t trackId, int32_t flag);
    void unlockChampionshipAchievement(int32_t championshipId, int32_t flag);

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

    CPlayerProfileOnline m_myProfile;
    bool m_loggedInOnline = false;
    int32_t m_myProfileLoadFailures = 0;
    MenuListener m_thirdListener;
    MenuListener m_loginListener;
    std::vector<CCrewPlayer> m_crewPlayers;
    std::vector<CTemplateOpenGraphObject> m_openGraphObjects;
    std::vector<CTemplateTeamLogo> m_teamLogos;
    std::unique_ptr<CTemplateTeamLogoColors> m_teamLogoColors;
};

/// Starts one of the game's networks (1 Game Center, 2 Facebook) unless it has started.
void InitSocialNetwork(CSocialManager& social, int32_t network);

/// How many friends the current profile has invited to the game.
int32_t GetInvitedFriendCount();
