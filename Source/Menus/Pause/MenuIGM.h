#pragma once

#include "Menus/BaseMenu.h"

/// The pause menu over a running race: resume, restart and quit, the control, sound and game settings, the language,
/// the save reset and the screenshot. The movie reaches the game only through the callbacks registered here, and the
/// game reaches the movie through the root's functions. It keeps no race state: quitting and restarting act on the
/// race's managers, and the restart itself happens in the race on its next update.
///
/// Game thread only.
class MenuIGM : public BaseMenu<MenuIGM>
{
public:
    explicit MenuIGM(const MenuMovieDesc& row);
    ~MenuIGM() override;

    /// Advances the movie; the pause menu runs no delayed actions.
    void update(int dtMs, bool passOn) override;
    void RegisterCallbacks() override;
    void OnLoaded() override;
    /// Makes the pause camera movable again, then lets the movie go back.
    void GoBack() override;

    /// Asks the movie to confirm leaving the race; nothing when the movie is not loaded.
    static void CallExitRacePopUp();
    /// The pause menu of the loaded movie; null when none is loaded.
    static MenuIGM* GetLoaded();
};

/// Whether touch drags turn the pause camera. True at start and after every back navigation of the pause menu.
bool IsIGMCameraMovementEnabled();
