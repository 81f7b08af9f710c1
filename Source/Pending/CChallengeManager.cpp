#include "Online/CChallengeManager.h"

#include "Online/CChallenge.h"
#include "Race/Replay/CChallengeOpponent.h"

// With no network no challenge starts or ends; those in the save file are carried along as they are.

void CChallengeManager::clear()
{
    m_savedSection = Json::Value();
}

void CChallengeManager::save(Json::Value& section) const
{
    section = m_savedSection;
}

void CChallengeManager::load(const Json::Value& section)
{
    m_savedSection = section;
}

void CChallengeManager::finishChallengeRace()
{
    // No challenge race is ever active, so there is no result to send.
}

int32_t CChallengeManager::countUnviewedChallenges() const
{
    return 0;
}

bool CChallengeManager::isChallengeRaceActive() const
{
    return false;
}

boost::shared_ptr<CChallenge> CChallengeManager::getCurrentChallenge() const
{
    return {};
}

int CChallengeManager::getOpponentCount() const
{
    return 0;
}

boost::shared_ptr<TrackCheckpointsData> CChallengeManager::getOpponent(unsigned /*index*/) const
{
    return {};
}

boost::shared_ptr<CChallengeOpponent> CChallengeManager::createOpponentRecord(int /*index*/)
{
    return boost::shared_ptr<CChallengeOpponent>(new CChallengeOpponent);
}

void CChallengeManager::onChallengeRaceFinished(std::shared_ptr<TrackCheckpointsData> /*playerRun*/,
                                                const std::map<int, std::shared_ptr<TrackCheckpointsData>>&,
                                                int /*playerFinishTimeMs*/, const std::map<int, int>&)
{
}
