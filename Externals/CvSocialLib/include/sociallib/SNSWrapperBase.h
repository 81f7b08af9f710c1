#pragma once

#include "sociallib/SNSRequestState.h"

#include <string>

namespace sociallib
{

/// What every network offers: one operation per kind of request, each taking the request's state, and a few queries.
/// An operation completes its request with status 2 and the results, or fails it with status 4, result kind 1 and
/// the text; at once, or later (the request stays at 1 meanwhile). Every default below is a not-supported failure
/// unless it says otherwise.
class SNSWrapperBase
{
public:
    SNSWrapperBase() = default;
    SNSWrapperBase(const SNSWrapperBase&) = delete;
    SNSWrapperBase& operator=(const SNSWrapperBase&) = delete;
    virtual ~SNSWrapperBase() = default;

    virtual void init(SNSRequestState& state);
    virtual void getUid(SNSRequestState& state);
    virtual void getFriends(SNSRequestState& state);
    virtual void getFriendsData(SNSRequestState& state);
    virtual void reserved6(SNSRequestState& state);
    virtual void hasPermission(SNSRequestState& state);
    virtual void requestPermissions(SNSRequestState& state);
    virtual void getUserData(SNSRequestState& state);
    virtual void getUserNames(SNSRequestState& state);
    virtual void getName(SNSRequestState& state);        ///< default: empty text, done
    virtual void getCountry(SNSRequestState& state);     ///< default: empty text, done
    virtual void getAvatar(SNSRequestState& state);      ///< default: empty text, done
    virtual void getUserAvatar(SNSRequestState& state);  ///< default: empty text, done
    virtual void getAppId(SNSRequestState& state);       ///< default: empty text, done
    virtual void likeApplication(SNSRequestState& state);
    virtual void likeObject(SNSRequestState& state);
    virtual void reserved18(SNSRequestState& state);
    virtual void postMessageToWall(SNSRequestState& state);
    virtual void postMessageToWallWithoutDialog(SNSRequestState& state);
    virtual void postPhotoToWall(SNSRequestState& state);
    virtual void postMessageToFriendsWall(SNSRequestState& state);
    virtual void postMessageToFriendsWallWithoutDialog(SNSRequestState& state);
    virtual void uploadPhotoToWall(SNSRequestState& state);
    virtual void postOpenGraphAction(SNSRequestState& state);
    virtual void sendGameRequestToFriends(SNSRequestState& state);
    virtual void login(SNSRequestState& state);
    virtual void logout(SNSRequestState& state);
    virtual void reserved29(SNSRequestState& state);
    virtual void sendMessageToContacts(SNSRequestState& state);
    virtual void issueAchievementChallenge(SNSRequestState& state);
    virtual void selectAchievementChallengeablePlayers(SNSRequestState& state);
    virtual void unlockAchievement(SNSRequestState& state);
    virtual void issueLeaderboardChallenge(SNSRequestState& state);
    virtual void selectLeaderboardChallengeablePlayers(SNSRequestState& state);
    virtual void reserved36(SNSRequestState& state);
    virtual void postLeaderboardScore(SNSRequestState& state);
    virtual void reserved38(SNSRequestState& state);
    virtual void reserved39(SNSRequestState& state);
    virtual void getLeaderboards(SNSRequestState& state);
    virtual void getAppData(SNSRequestState& state);
    virtual void getScore(SNSRequestState& state);
    virtual void getAppScores(SNSRequestState& state);
    virtual void updateScore(SNSRequestState& state);
    virtual void deleteScore(SNSRequestState& state);
    virtual void getUserAchievements(SNSRequestState& state);
    virtual void getNumberOfMatches(SNSRequestState& state);
    /// Default false.
    virtual bool isLoggedIn();
    /// Called once per facade update for every supported network; default nothing.
    virtual void prepare();
    /// The application came back to the foreground; default nothing.
    virtual void onResume();
    /// An opened address (a log-in callback); true when the network took it. Default false.
    virtual bool handleOpenUrl(const std::string& url);
    /// Default empty.
    virtual std::string getAccessToken();
    /// Default empty.
    virtual std::string getSessionToken();
    virtual void showAchievements(SNSRequestState& state);
    virtual void reserved55(SNSRequestState& state);
    virtual void incrementAchievement(SNSRequestState& state);
    virtual void resetAchievements(SNSRequestState& state);
    virtual void resetAchievement(SNSRequestState& state);
    virtual void showLeaderboard(SNSRequestState& state);
    virtual void reserved60(SNSRequestState& state);
    virtual void reserved61(SNSRequestState& state);

    /// The operation of a state that is made already failed: does nothing.
    void noOperation(SNSRequestState& state);

    /// "ERROR: <network> does not support request or it hasn't been implemented yet: <request>!\n"
    void requestNotSupported(SNSRequestState& state);
    /// "ERROR: You didn't mark SNS <network> in snsConfig.json as being supported or Device/OS Firmware doesn't
    /// currently support it!\n"
    void snsNotSupported(SNSRequestState& state);
    /// "ERROR: <network> SNS doesn't support the isHtml flag for request: <request>!\n"
    void htmlNotSupported(SNSRequestState& state);
    /// "ERROR: User is not logged into <network> SNS so they can't make request : <request>!\n"
    void userNotLoggedIn(SNSRequestState& state);

protected:
    /// True while the user is logged in; otherwise the request fails with `userNotLoggedIn`'s text.
    bool ensureLoggedIn(SNSRequestState& state);
    /// The default of the slots that answer an empty text: done.
    static void answerEmptyText(SNSRequestState& state);
};

}  // namespace sociallib
