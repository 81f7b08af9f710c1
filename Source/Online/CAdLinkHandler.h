#pragma once

#include "App/Core/OwnedSingleton.h"

#include <cstdint>

class AdLinkServices;

/// Follows the links of advertisements and offers into the game. A page's "goto:" link closes the welcome screen and
/// leaves a screen jump, made by the next update outside the page's callback, and a command code for the menus. It
/// also fronts the welcome screen for the menus.
class CAdLinkHandler : public OwnedSingleton<CAdLinkHandler>
{
public:
    /// Without services no link leaves anything.
    explicit CAdLinkHandler(AdLinkServices* services = nullptr);
    virtual ~CAdLinkHandler() = default;

    /// The text after "goto:" of a followed link; null is allowed and only closes the welcome screen.
    static void handleLinkCommand(const char* command);
    /// Once a frame: makes the pending jump, and closes a welcome screen that is up during a race.
    void update();
    void setPendingJump(int32_t screen) { m_pendingJump = screen; }
    int32_t getPendingJump() const { return m_pendingJump; }
    /// The command that the last link left, or 0; it is taken only once.
    int32_t takePendingCommand();

    void initWelcomeScreen();
    void launchWelcomeScreen();
    bool isWelcomeScreenShown();

private:
    void handle(const char* command);

    AdLinkServices* m_services = nullptr;
    int32_t m_pendingJump = 0;
    int32_t m_pendingCommand = 0;
};
