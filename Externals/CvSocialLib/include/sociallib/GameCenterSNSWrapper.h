#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// The Game Center network (5). Each slot checks the log-in where Game Center needs it, reads the parameters and
/// hands the work to `GameCenterCVSocialLib`.
class GameCenterSNSWrapper : public SNSWrapperBase
{
public:
    /// Whether Game Center's log-in screen is up.
    static bool isLoginModalPresented();

    void init(SNSRequestState& state) override;
    void getUid(SNSRequestState& state) override;
    void getFriends(SNSRequestState& state) override;
    void getFriendsData(SNSRequestState& state) override;
    void getUserData(SNSRequestState& state) override;
    void getUserNames(SNSRequestState& state) override;
    void getName(SNSRequestState& state) override;
    void getAvatar(SNSRequestState& state) override;
    void getUserAvatar(SNSRequestState& state) override;
    void getAppId(SNSRequestState& state) override;
    void likeApplication(SNSRequestState& state) override;
    void postMessageToWall(SNSRequestState& state) override;
    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;
    void issueAchievementChallenge(SNSRequestState& state) override;
    void selectAchievementChallengeablePlayers(SNSRequestState& state) override;
    void unlockAchievement(SNSRequestState& state) override;
    void issueLeaderboardChallenge(SNSRequestState& state) override;
    void selectLeaderboardChallengeablePlayers(SNSRequestState& state) override;
    void postLeaderboardScore(SNSRequestState& state) override;
    void getLeaderboards(SNSRequestState& state) override;
    void getNumberOfMatches(SNSRequestState& state) override;
    bool isLoggedIn() override;
    std::string getAccessToken() override;
    std::string getSessionToken() override;
    void showAchievements(SNSRequestState& state) override;
    void incrementAchievement(SNSRequestState& state) override;
    void resetAchievements(SNSRequestState& state) override;
    void showLeaderboard(SNSRequestState& state) override;

private:
    /// False, with the request failed, when nobody is signed in.
    bool checkSignedIn(SNSRequestState& state);
};

/// The screen that Game Center's screens are shown from, and the game's window; set by the game's platform layer
/// before any is shown. A null controller is ignored.
void gameCenterSetGameViewController(const void* controller);
void gameCenterSetGameWindow(const void* window);
/// Shows and hides a screen of the game's own (photo sharing) over the game.
void gameCenterPresentModal(bool portrait);
void gameCenterDismissModal();
/// Stores the player's token record in the shared keychain and in the record match, once the online log-in with
/// it succeeded.
void gameCenterGetMatchToken();

}  // namespace sociallib
