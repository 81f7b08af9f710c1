// What game code asks of particular movies, and the manager's small shared operations.

#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Menus/MyHostInterface.h"
#include "Menus/Race/MenuTutorial.h"

#include <cmath>

// Tells the tutorial about modes 0 and 1 even when there is no manager to show the list; other
// modes go to the movie alone.
void MenuManager::ShowFriendsList(int mode)
{
    if (mode == 0 || mode == 1)
        MenuTutorial::GetInstance().OnFriendsListShown();
    if (MenuManager* manager = Instance())
        manager->CallMovie(kMovieFreemiumBar, "pop_up_Friends", "showList", {mode});
}

void MenuManager::FinalizeBuyCar()
{
    CallMovie(kMovieGarage, "menu_cardealer", "finalizeBuyCar");
    CallMovie(kMovieFreemiumBar, "", "disableAllFreemiumBarButtons", {false});
}

void MenuManager::ShowAlertboxRefund(const std::string& name, int amount, bool coins)
{
    CallMovie(kMovieFreemiumBar, "", "ShowAlertbox_Refund", {name.c_str(), amount, coins});
}

int GetActivePopupsCount()
{
    MenuManager* manager = MenuManager::Instance();
    // Without a loaded freemium bar there is nobody to ask, so the answer is zero popups and not
    // an error.
    if (!manager || !manager->IsMovieLoaded(kMovieFreemiumBar))
        return 0;
    return manager->CallMovie(kMovieFreemiumBar, "", "GetActivePopupsCount").toInt();
}

double MenuManager::GetFlashScaleCoefficient()
{
    const double width = GetScreenWidth();
    const double height = GetScreenHeight();
    if (width <= 0 || height <= 0)
        return 1.0;
    const double ratio = width / height;
    if (std::abs(ratio - 4.0 / 3.0) < 0.001)
        return 1.0;
    // The side that limits a 1024x768 layout sets the scale. 1280x720 is wider than 4:3, so its
    // height counts: 720 / 768 = 0.9375. 600x800 is narrower, so its width counts: 600 / 1024 =
    // 0.586.
    return ratio > 4.0 / 3.0 ? height / 768.0 : width / 1024.0;
}

int MenuManager::GetCameraModeFromSetting(unsigned setting)
{
    constexpr int kModes[] = {3, 4, 6, 1};
    // The index is unsigned, so one test covers both ends: 2 gives 6, while 4 or a converted -1
    // falls back to 3.
    return setting < std::size(kModes) ? kModes[setting] : 3;
}

void MenuManager::SetHostForceHighRes(bool force)
{
    GetMenuHostInterface().m_forceHighRes = force;
}

void MenuManager::SetHostForceLowRes(bool force)
{
    GetMenuHostInterface().m_forceLowRes = force;
}
