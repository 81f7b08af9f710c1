#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// Network 13: refuses every request. Its resume hook fails a Facebook log-in that the player left by switching
/// applications.
class GameAPISNSWrapper : public SNSWrapperBase
{
public:
    // Every other request slot keeps the base's not-supported reply; these three would otherwise answer empty.
    void getName(SNSRequestState& state) override;
    void getAvatar(SNSRequestState& state) override;
    void getAppId(SNSRequestState& state) override;
    void unlockAchievement(SNSRequestState& state) override;
    void postLeaderboardScore(SNSRequestState& state) override;
    void showAchievements(SNSRequestState& state) override;
    void incrementAchievement(SNSRequestState& state) override;
    void resetAchievements(SNSRequestState& state) override;
    void showLeaderboard(SNSRequestState& state) override;
    void reserved60(SNSRequestState& state) override;
    bool isLoggedIn() override;
    void onResume() override;

private:
    /// The achievement and leaderboard slots: refused as not signed in, which this network never is.
    void refuseSignedOut(SNSRequestState& state);
};

}  // namespace sociallib
