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

/// What a command does besides closing the welcome screen.
enum class Effect
{
    Jump,           ///< to its screen, with its code
    CarDealer,      ///< a "car=" prefix: the dealer with that car alone, when the price list knows it
    EventJump,      ///< a jump only while a time-limited event runs
    InviteFriends,  ///< the friends list at once, with its code and no jump
};

struct Command
{
    std::string_view text;
    bool lowerCase;  ///< compared after lower-casing; otherwise as it came (only the lower-case form matches)
    Effect effect;
    int32_t screen;
    int32_t code;
};

/// Tried in this order; the first that matches wins.
constexpr std::array<Command, 14> kCommands = {{
    {"shop", true, Effect::Jump, 23, 2},
    {"car=", false, Effect::CarDealer, 24, 3},
    {"campaign", false, Effect::Jump, 5, 4},
    {"multiplayer", false, Effect::Jump, 58, 5},
    {"leaderboard", false, Effect::Jump, 56, 6},
    {"garage", false, Effect::Jump, 19, 7},
    {"tle", true, Effect::EventJump, 17, 8},
    {"friends", false, Effect::Jump, 56, 9},
    {"teams", false, Effect::Jump, 58, 10},
    {"options", false, Effect::Jump, 18, 11},
    {"achievements", false, Effect::Jump, 69, 12},
    {"sns_connect", false, Effect::Jump, 11, 13},
    {"controls", false, Effect::Jump, 39, 14},
    {"invite_friends", false, Effect::InviteFriends, 0, 2},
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

    for (const Command& entry : kCommands)
    {
        const std::string& compared = entry.lowerCase ? lower : exact;
        const bool matches =
            entry.effect == Effect::CarDealer ? compared.starts_with(entry.text) : compared == entry.text;
        if (!matches)
            continue;
        switch (entry.effect)
        {
        case Effect::CarDealer: {
            const int32_t carId = m_services->findCarId(exact.substr(entry.text.size()));
            if (carId < 0)
                return;
            m_services->selectDealerCar(carId);
            break;
        }
        case Effect::EventJump:
            if (!m_services->hasTimeLimitedEvent())
                return;
            break;
        case Effect::InviteFriends:
            m_services->showFriendsList(kFriendsListInviteMode);
            m_services->trackLocation(kInviteFriendsLocation, kRedirectionLocation);
            m_pendingCommand = entry.code;
            return;
        case Effect::Jump: break;
        }
        m_pendingJump = entry.screen;
        m_pendingCommand = entry.code;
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
