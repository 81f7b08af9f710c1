#include "Menus/MenuCallbacks.h"

void RegisterMenuCallbacks()
{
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
    RegisterMenuUpgradeStateCallbacks();
    RegisterMenuUpgradeOfferCallbacks();
    RegisterMenuUpgradePurchaseCallbacks();
    RegisterMenuSuggestionCallbacks();
    RegisterMenuMechanicJobCallbacks();
    RegisterMenuEventCallbacks();
    RegisterMenuCurrencyCallbacks();
    RegisterMenuKeyboardCallbacks();
    RegisterMenuCameraCallbacks();
}
