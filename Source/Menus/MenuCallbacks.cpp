#include "Menus/MenuCallbacks.h"

void RegisterMenuCallbacks()
{
    RegisterMenuNavigationCallbacks();
    RegisterMenuDeviceCallbacks();
    RegisterMenuTutorialCallbacks();
}
