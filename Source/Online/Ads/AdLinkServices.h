#pragma once

#include <cstdint>
#include <string>

/// What the link commands of ad and promotion pages take from the game: its menus, its prices and events, its
/// tracking and the welcome screen. The game fills it in; tests give their own.
class AdLinkServices
{
public:
    virtual ~AdLinkServices() = default;

    virtual void closeWelcomeScreen() = 0;
    virtual void launchWelcomeScreen(int language) = 0;
    virtual void initWelcomeScreen() = 0;
    virtual bool isWelcomeScreenShown() = 0;
    /// The current game language as a service language index 0-11.
    virtual int getServiceLanguageIndex() = 0;
    /// True while the current game state is the race.
    virtual bool isInRace() = 0;

    /// Asks the menus for a screen (`eMenus`).
    virtual void showMenu(int32_t screen) = 0;
    /// Opens the friends list in a mode of the friends pop-up.
    virtual void showFriendsList(int32_t mode) = 0;
    /// The id of a car name in the price list; -1 when it is unknown or there is no price list.
    virtual int32_t findCarId(const std::string& name) = 0;
    /// Resets the car dealer's filter so that it shows that car alone.
    virtual void selectDealerCar(int32_t carId) = 0;
    /// True when a time-limited event runs now.
    virtual bool hasTimeLimitedEvent() = 0;

    /// The tracking manager's locations; nothing when there is no tracking manager.
    virtual void trackLocation(int32_t location, int32_t other) = 0;
    virtual void trackLocationFromMenu(int32_t location, int32_t screen) = 0;
    virtual void trackNextRedirection(int32_t location) = 0;
};
