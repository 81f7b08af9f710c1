#include "Menus/MenuServices.h"

MenuServices* GetGameMenuServices()
{
    // The game's state machine installs nothing yet.
    return nullptr;
}
