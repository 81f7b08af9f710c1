#pragma once

#include <string>

/// Values that the menus share for as long as the game runs. None is saved.
struct MenuValues
{
    /// The log-in prompt was closed; the garage stops prompting until the next upgrade is bought.
    bool connectPopUpClosed = false;
};

/// The one set of values.
MenuValues& GetMenuValues();
