#pragma once

#include "App/LazySingleton.h"

#include <json/value.h>

/// Races against other players' recorded results.
class CChallengeManager : public LazySingleton<CChallengeManager>
{
public:
    bool isChallengeRaceActive() const;
    /// Forgets the current challenge race and empties the lists.
    void clear();

    /// The save file's "challenges" section.
    void save(Json::Value& section) const;
    void load(const Json::Value& section);

private:
    Json::Value m_savedSection;
};
