/*
 * Lets a released Escape go to the freemium pop-ups first and, only if they do not take it, moves
 * the current menu back.
 */
#include "States/SubStatePause.h"

#include "Menus/BaseGenericMenu.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuManager.h"
#include "dravo/event/CoreEvent.h"
#include "host/Input.h"

void SubStatePause::OnKey(int eventType, int keyCode)
{
    if (eventType != dravo::IET_KEY_RELEASED || keyCode != static_cast<int>(host::PhoneKey::Escape))
        return;
    if (MenuFreemium::OnBackKey())
        return;
    if (BaseGenericMenu* menu = GetCurrentMenu())
        menu->GoBack();
}
