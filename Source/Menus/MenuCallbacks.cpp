/*
 * Gathers the registration of the menu movies' global callbacks into one call, which runs the
 * families one after another.
 */
#include "Menus/MenuCallbacks.h"

void RegisterMenuCallbacks()
{
    // Order counts if two families register the same name: the later call wins, so a family moved
    // up the list can lose a name to one below it.
    RegisterMenuNavigationCallbacks();
    RegisterMenuDeviceCallbacks();
    RegisterMenuTutorialCallbacks();
    RegisterMenuPopUpCallbacks();
    RegisterMenuRewardCallbacks();
    RegisterMenuPurchaseCallbacks();
    RegisterMenuProgressCallbacks();
    RegisterMenuCarQueryCallbacks();
    RegisterMenuCarStatsCallbacks();
    RegisterMenuCarDataCallbacks();
    RegisterMenuCarListCallbacks();
    RegisterMenuShowroomCallbacks();
    RegisterMenuUpgradeStateCallbacks();
    RegisterMenuUpgradeOfferCallbacks();
    RegisterMenuUpgradePurchaseCallbacks();
    RegisterMenuSuggestionCallbacks();
    RegisterMenuMechanicJobCallbacks();
    RegisterMenuEventCallbacks();
    RegisterMenuCurrencyCallbacks();
    RegisterMenuKeyboardCallbacks();
    RegisterMenuCameraCallbacks();
    RegisterMenuTeamCallbacks();
    RegisterMenuSocialCallbacks();
}
