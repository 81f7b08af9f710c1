#include "Online/CChallengeManager.h"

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

bool CChallengeManager::isChallengeRaceActive() const
{
    return false;
}
