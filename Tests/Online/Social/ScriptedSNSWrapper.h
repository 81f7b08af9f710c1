#pragma once

#include "sociallib/SNSWrapperBase.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test
{

/// How the scripted network ends one request that reaches it.
enum class Script
{
    Done,            ///< at once, with "done:<id>" as its text
    Failed,          ///< at once, with "failed:<id>"
    Held,            ///< stays in progress until `Release`
    AfterFrames,     ///< done after `frames` updates of the facade
    FromWorker,      ///< done from a worker thread, through the facade's completion queue
    Cancelled,       ///< failed with `cancelled` set: the game never sees it
    LeftOpen,        ///< never answered: the facade's time limit must end it
    LateAfterLimit,  ///< answered from a worker only once the time limit has ended it: the answer must be dropped
};

/// A network whose every request slot follows a script, one entry per request in arrival order (then `Done`).
/// It completes through the facade's public paths only, as a real network would.
class ScriptedSNSWrapper : public sociallib::SNSWrapperBase
{
public:
    ~ScriptedSNSWrapper() override;

    void Push(Script script, int frames = 0);
    /// Ends a held request: done, or failed with "released:<id>".
    void Release(int requestId, bool done);
    /// Waits until every worker has posted its completion.
    void JoinWorkers();
    int ServedCount() const { return m_served; }

#define SCRIPTED_SLOT(slot)                                                                                            \
    void slot(sociallib::SNSRequestState& state) override                                                              \
    {                                                                                                                  \
        Serve(state);                                                                                                  \
    }
    SCRIPTED_SLOT(init)
    SCRIPTED_SLOT(getUid)
    SCRIPTED_SLOT(getFriends)
    SCRIPTED_SLOT(getFriendsData)
    SCRIPTED_SLOT(hasPermission)
    SCRIPTED_SLOT(requestPermissions)
    SCRIPTED_SLOT(getUserData)
    SCRIPTED_SLOT(getUserNames)
    SCRIPTED_SLOT(getName)
    SCRIPTED_SLOT(getAvatar)
    SCRIPTED_SLOT(getUserAvatar)
    SCRIPTED_SLOT(getAppId)
    SCRIPTED_SLOT(postMessageToWallWithoutDialog)
    SCRIPTED_SLOT(postPhotoToWall)
    SCRIPTED_SLOT(postOpenGraphAction)
    SCRIPTED_SLOT(sendGameRequestToFriends)
    SCRIPTED_SLOT(login)
    SCRIPTED_SLOT(logout)
    SCRIPTED_SLOT(unlockAchievement)
    SCRIPTED_SLOT(postLeaderboardScore)
    SCRIPTED_SLOT(updateScore)
    SCRIPTED_SLOT(showAchievements)
    SCRIPTED_SLOT(resetAchievements)
#undef SCRIPTED_SLOT

    bool isLoggedIn() override
    {
        return true;
    }
    void prepare() override;

private:
    void Serve(sociallib::SNSRequestState& state);
    void StartWorker(int requestId, bool waitForLimit);

    struct Step
    {
        Script script = Script::Done;
        int frames = 0;
    };
    std::deque<Step> m_steps;
    std::map<int, int> m_countdowns;  ///< request id → updates left
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_limitPassed{false};
    int m_served = 0;

public:
    /// Lets the late workers post: the test sets it once the time limit has ended their requests.
    void LetLateAnswersGo()
    {
        m_limitPassed = true;
    }
};

}  // namespace test
