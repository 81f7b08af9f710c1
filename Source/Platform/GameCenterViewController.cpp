#include "Platform/GameCenterViewController.h"

#include "App/Core/Log.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/GameCenterClient.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

GameCenterViewController& GameCenterViewController::Instance()
{
    static GameCenterViewController instance;
    return instance;
}

void GameCenterViewController::reportAchievementIdentifier(const std::string& identifier, double percentage,
                                                           bool showsCompletionBanner)
{
    const std::shared_ptr<sociallib::GameCenterClient> center = sociallib::getGameCenterClient();
    if (!center || identifier.empty())
        return;
    // The desktop's Game Center has no banners of its own to show.
    static_cast<void>(showsCompletionBanner);
    center->reportAchievement({identifier, percentage}, [identifier](std::optional<sociallib::GameCenterError> error) {
        if (error)
            LogWarning("Error while reporting achievement %s: %s", identifier.c_str(),
                       error->description.value_or(error->domain).c_str());
        else
            LogDebug("Achievement reported SUCCESSFULLY!");
    });
}

void GameCenterViewController::reportCompleteAchievement(const std::string& identifier)
{
    reportAchievementIdentifier(identifier, 100.0, false);
}

void GameCenterViewController::reportAchievementListOnLogin(const std::vector<std::string>& identifiers)
{
    const std::shared_ptr<sociallib::GameCenterClient> center = sociallib::getGameCenterClient();
    if (!center)
        return;
    center->loadAchievements([identifiers](std::optional<std::vector<sociallib::GameCenterAchievement>> known,
                                           std::optional<sociallib::GameCenterError> error) {
        if (error)
            return;
        std::set<std::string> reported;
        if (known)
            for (const sociallib::GameCenterAchievement& achievement : *known)
                reported.insert(achievement.identifier);
        std::vector<std::string> missing;
        for (const std::string& identifier : identifiers)
            if (reported.insert(identifier).second)
                missing.push_back(identifier);
        // Game Center may answer on a thread of its own; the reports go out from the game's.
        sociallib::ClientSNSInterface::getInstance()->postToUpdateThread([missing] {
            for (const std::string& identifier : missing)
                GameCenterViewController::Instance().reportCompleteAchievement(identifier);
        });
    });
}

namespace Platform
{

void ReportAchievementListOnLogin(const std::vector<std::string>& identifiers)
{
    GameCenterViewController::Instance().reportAchievementListOnLogin(identifiers);
}

}  // namespace Platform
