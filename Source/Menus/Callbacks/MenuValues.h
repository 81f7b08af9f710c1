#pragma once

#include <string>

/// Values that the menus share for as long as the game runs. None is saved.
struct MenuValues
{
    /// The player-profile screen shows the local player, or the player of `profileCredential`.
    enum ProfileMode : int
    {
        OtherPlayerProfile = 0,
        OwnProfile = 1,
    };

    /// The log-in prompt was closed; the garage stops prompting until the next upgrade is bought.
    bool connectPopUpClosed = false;
    int profileMode = OwnProfile;
    std::string profileCredential;
};

/// The one set of values.
MenuValues& GetMenuValues();
