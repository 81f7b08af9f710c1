#include "Drive/Driver/OnlineActions.h"

#include "Online/CChallengeManager.h"
#include "Online/CClanManager.h"
#include "Online/CMessageManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

#include <iterator>

const char* const kOnlineFieldNames[] = {"challenge_state", "challenge_race", "challenges", "results_pending",
                                         "rating",          "gifts_pending",  "clan",       "clan_owner"};
const size_t kOnlineFieldCount = std::size(kOnlineFieldNames);

namespace
{

/// The first listed challenge that can still be answered.
std::string AnswerableChallenge()
{
    for (const auto& challenge : CChallengeManager::GetInstance().getChallenges())
        if (challenge->challenge_status == 0 || challenge->challenge_status == 1)
            return challenge->id;
    return {};
}

}  // namespace

std::string RunOnlineAction(const std::string& action, const std::string& argument)
{
    CChallengeManager& challenges = CChallengeManager::GetInstance();
    if (action == "challenge-new")
        challenges.addChallenge(argument == "pro");
    else if (action == "challenge-answer")
    {
        const std::string id = AnswerableChallenge();
        if (id.empty())
            return "no challenge to answer";
        challenges.revengeChallenge(id);
    }
    else if (action == "challenge-start")
    {
        // A revenge race first reserves its revenge and starts once the reservation is answered.
        if (challenges.getState() != CChallengeManager::kReady)
            return "the rewards have not arrived";
        challenges.startRaceWhenReady();
    }
    else if (action == "inbox-read")
    {
        CMessageManager* messages = CMessageManager::FindInstance();
        if (!messages)
            return "no inbox";
        messages->retrieveInboxMessages();
        messages->retrieveSecuredMessages();
    }
    else if (action == "clan-create")
        CClanManager::GetInstance().createClan(argument, 0, 7, 1, 4, nullptr, nullptr);
    else if (action == "clan-join")
        CClanManager::GetInstance().joinClan(argument, nullptr, nullptr);
    else if (action == "clan-post")
        CClanManager::GetInstance().postOnWall(argument, "", nullptr, nullptr);
    else if (action == "clan-leave")
        CClanManager::GetInstance().leaveClan(nullptr, nullptr);
    else
        return "no online action " + action;
    return {};
}

void AddOnlineFields(std::map<std::string, double>& fields)
{
    if (!CChallengeManager::HasInstance())
        return;
    const CChallengeManager& challenges = CChallengeManager::GetInstance();
    fields["challenge_state"] = challenges.getState();
    fields["challenge_race"] = challenges.isChallengeRaceActive() ? 1 : 0;
    fields["challenges"] = static_cast<double>(challenges.getChallenges().size());
    fields["results_pending"] = challenges.getPendingResults().isPending() ? 1 : 0;
    fields["rating"] = GetLocalPlayerRating();
    const Json::Value& gifts = GetCurrentProfile().ccgifts;
    fields["gifts_pending"] = gifts.isArray() ? gifts.size() : 0;
    if (CClanManager::HasInstance())
    {
        fields["clan"] = CClanManager::GetInstance().hasMyClan() ? 1 : 0;
        fields["clan_owner"] = CClanManager::GetInstance().isMyClanOwner() ? 1 : 0;
    }
}
