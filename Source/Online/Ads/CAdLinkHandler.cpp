#include "Online/CAdLinkHandler.h"

#include "Online/Ads/AdLinkServices.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace
{

/// Reported as the place that a jump came from.
constexpr int32_t kRedirectionLocation = 111828;
constexpr int32_t kInviteFriendsLocation = 119236;
constexpr int32_t kFriendsListInviteMode = 2;
constexpr int32_t kCarDealerScreen = 24;
constexpr int32_t kCarCode = 3;
constexpr int32_t kInviteFriendsCode = 2;
constexpr std::string_view kCarPrefix = "car=";

struct Jump
{
    std::string_view command;
    bool lowerCase;  ///< compared after lower-casing; otherwise as it came
    int32_t screen;
    int32_t code;
};

// Tried in this order; "car=", "tle" and "invite_friends" take their own paths between them.
constexpr std::array<Jump, 13> kJumps = {{
    {"shop", true, 23, 2},
    {"campaign", false, 5, 4},
    {"multiplayer", false, 58, 5},
    {"leaderboard", false, 56, 6},
    {"garage", false, 19, 7},
    {"tle", true, 17, 8},
    {"friends", false, 56, 9},
    {"teams", false, 58, 10},
    {"options", false, 18, 11},
    {"achievements", false, 69, 12},
    {"sns_connect", false, 11, 13},
    {"controls", false, 39, 14},
    {"invite_friends", false, 0, kInviteFriendsCode},
}};

}  // namespace

CAdLinkHandler::CAdLinkHandler(AdLinkServices* services) : m_services(services) {}

void CAdLinkHandler::handleLinkCommand(const char* command)
{
    if (CAdLinkHandler* handler = FindInstance())
        handler->handle(command);
}

void CAdLinkHandler::handle(const char* command)
{
    if (m_services == nullptr)
        return;
    m_services->closeWelcomeScreen();
    if (command == nullptr)
        return;
    const std::string exact = command;
    std::string lower = exact;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    auto jump = [this](int32_t screen, int32_t code) {
        m_pendingJump = screen;
        m_pendingCommand = code;
    };
    for (const Jump& entry : kJumps)
    {
        // The car command sits between "shop" and "campaign".
        if (entry.command == "campaign" && exact.starts_with(kCarPrefix))
        {
            const int32_t carId = m_services->findCarId(exact.substr(kCarPrefix.size()));
            if (carId < 0)
                return;
            m_services->selectDealerCar(carId);
            jump(kCarDealerScreen, kCarCode);
            return;
        }
        if ((entry.lowerCase ? lower : exact) != entry.command)
            continue;
        if (entry.command == "tle" && !m_services->hasTimeLimitedEvent())
            return;
        if (entry.command == "invite_friends")
        {
            m_services->showFriendsList(kFriendsListInviteMode);
            m_services->trackLocation(kInviteFriendsLocation, kRedirectionLocation);
            m_pendingCommand = entry.code;
            return;
        }
        jump(entry.screen, entry.code);
        return;
    }
}

void CAdLinkHandler::update()
{
    if (m_services == nullptr)
        return;
    if (m_pendingJump != 0)
    {
        const int32_t screen = std::exchange(m_pendingJump, 0);
        m_services->showMenu(screen);
        m_services->trackLocationFromMenu(kRedirectionLocation, screen);
        m_services->trackNextRedirection(kRedirectionLocation);
    }
    if (m_services->isInRace() && m_services->isWelcomeScreenShown())
        m_services->closeWelcomeScreen();
}

int32_t CAdLinkHandler::takePendingCommand()
{
    return std::exchange(m_pendingCommand, 0);
}

void CAdLinkHandler::initWelcomeScreen()
{
    if (m_services != nullptr)
        m_services->initWelcomeScreen();
}

void CAdLinkHandler::launchWelcomeScreen()
{
    if (m_services != nullptr)
        m_services->launchWelcomeScreen(m_services->getServiceLanguageIndex());
}

bool CAdLinkHandler::isWelcomeScreenShown()
{
    return m_services != nullptr && m_services->isWelcomeScreenShown();
}
