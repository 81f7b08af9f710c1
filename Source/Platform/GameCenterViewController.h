#pragma once

#include <string>
#include <vector>

/// Reports the player's achievements to the platform's Game Center, and catches up after each log-in there with
/// the achievements earned while signed out. Nothing happens on a device without Game Center.
class GameCenterViewController
{
public:
    /// The one instance, made on first use.
    static GameCenterViewController& Instance();

    /// Reports the achievement's progress; the outcome is only logged.
    void reportAchievementIdentifier(const std::string& identifier, double percentage, bool showsCompletionBanner);
    /// Reports the achievement as complete, without a banner.
    void reportCompleteAchievement(const std::string& identifier);
    /// Reads the achievements that Game Center knows and reports each earned one that it lacks, once, on the game
    /// thread. A failed read reports nothing.
    void reportAchievementListOnLogin(const std::vector<std::string>& identifiers);
};

namespace Platform
{

/// The catch-up report after a Game Center log-in.
void ReportAchievementListOnLogin(const std::vector<std::string>& identifiers);

}  // namespace Platform
