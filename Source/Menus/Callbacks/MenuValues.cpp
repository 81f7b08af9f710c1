/*
 * Builds the menus' shared values on the first call; later calls return that same object.
 */
#include "Menus/Callbacks/MenuValues.h"

MenuValues& GetMenuValues()
{
    static MenuValues values;
    return values;
}
