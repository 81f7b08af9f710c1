#pragma once

#include "Menus/MenuIds.h"

namespace ombrel::video
{
class IVideoDriver;
}

/// What the menu manager needs of the game's states. The game installs its own; tests may install another.
class MenuServices
{
public:
    virtual ~MenuServices() = default;

    /// The id that the state machine runs now, and the one before it.
    virtual eMenus GetCurrentMenuId() const = 0;
    virtual eMenus GetPreviousMenuId() const = 0;
    /// The one way to switch screens; it pushes the id on the menu stack.
    virtual void ChangeState(eMenus id, bool track) = 0;
    /// Pops the menu stack to the id and pushes or changes to its state.
    virtual void ShowOverlayMenu(eMenus id) = 0;
    /// The movie-set row of the current state's configuration; -1 keeps the draw order.
    virtual int GetCurrentMovieSetRow() const = 0;
    /// The name of the state on top of the state machine ("GS_Race"); empty when there is none.
    virtual const char* GetTopStateName() const = 0;
    /// The engine's driver, which the player draws with.
    virtual ombrel::video::IVideoDriver* GetVideoDriver() const = 0;
    /// Lets the loading screen draw a frame while movies load; it limits itself to one every 100 ms.
    virtual void StepLoadingScreen() {}
    virtual void ResetLoadingProgress() {}
    /// 0-100 while the race or the main menu loads; 0 in any other state.
    virtual int GetLoadingPercent() const { return 0; }
    /// The race type of the next race, 0-5.
    virtual int GetRaceType() const { return 0; }
    virtual bool IsInCampaign() const { return false; }
    virtual bool IsInTimeLimitedEventMode() const { return false; }
    /// The first race of a new player: three cars, one lap, the first circuit; then the race load.
    virtual void StartFirstRace() {}
    /// A menu movie whose file could not be read: its menu is there but shows nothing, so the player is told.
    virtual void ReportMissingMovie(const char* /*fileName*/) {}
};

/// The game's, or null before the game has made its state machine.
MenuServices* GetGameMenuServices();
