// How the movies move between screens: they name screens by their script menu id, which the menu table translates.

#include "Menus/MenuCallbacks.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuServices.h"
#include "Sound/SoundManager.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <cstring>

namespace
{

using swfplayer::FunctionCall;

/// None for an id that no screen has.
eMenus MenuArg(const FunctionCall& fn, int index)
{
    return FindMenuByScriptId(fn.arg(index).toInt());
}

void PlayForwardSound()
{
    SoundManager::GetInstance().PlaySound("ev_sfx_menu_move_forward", 0.0f);
}

/// Runs `body` with the manager, when there is one.
template <void (*Body)(MenuManager&, const FunctionCall&)>
void WithManager(const FunctionCall& fn)
{
    // Without a manager the body is skipped and the call's result is left untouched, so the bodies
    // below can take the manager for granted.
    if (MenuManager* manager = MenuManager::Instance())
        Body(*manager, fn);
}

void ShowMenu(MenuManager& manager, const FunctionCall& fn)
{
    if (const eMenus id = MenuArg(fn, 0); id != eMenus::None)
        manager.ShowMenu(id);
}

void SwitchMenu(MenuManager& manager, const FunctionCall& fn)
{
    // An unknown id is dropped before the sound, so the player hears no forward sound for a move
    // that does not happen.
    const eMenus id = MenuArg(fn, 0);
    if (id == eMenus::None)
        return;
    // Asked before the switch, while the current screen is still the one being left. Leaving
    // Garage207 plays no forward sound here.
    if (manager.GetCurrentMenuId() != eMenus::Garage207)
        PlayForwardSound();
    manager.SwitchMenu(id);
}

void HideMenu(MenuManager& manager, const FunctionCall&)
{
    manager.HideCurrentMenu();
}

void HideToMenu(MenuManager& manager, const FunctionCall& fn)
{
    const eMenus id = MenuArg(fn, 0);
    if (id == eMenus::None)
        return;
    PlayForwardSound();
    // The forward sound was played just above, hence the variant without sound.
    manager.ShowMenuWithoutSound(id);
}

void FinishTransition(MenuManager& manager, const FunctionCall&)
{
    manager.FinishTransition();
}

void PopMenuStack(MenuManager& manager, const FunctionCall& fn)
{
    if (const eMenus id = MenuArg(fn, 0); id != eMenus::None)
        manager.PopMenuStackTo(id);
}

// Answers with the number of the eMenus value, whereas GetCurrentMenuID answers with the menuId
// from the menu table. The two must not be mixed up in the movies; the same holds for the pair
// about the previous menu.
void GetCurrentMenu(MenuManager& manager, const FunctionCall& fn)
{
    *fn.result = static_cast<int>(manager.GetCurrentMenuId());
}

void GetPreviousMenu(MenuManager& manager, const FunctionCall& fn)
{
    *fn.result = static_cast<int>(manager.GetPreviousMenuId());
}

void GetCurrentMenuID(MenuManager& manager, const FunctionCall& fn)
{
    *fn.result = GetMenuDesc(ToInt(manager.GetCurrentMenuId())).menuId;
}

void GetPreviousMenuID(MenuManager& manager, const FunctionCall& fn)
{
    *fn.result = GetMenuDesc(ToInt(manager.GetPreviousMenuId())).menuId;
}

// An unknown id is not filtered out here: the manager is asked about eMenus::None.
void HasMenuInStack(MenuManager& manager, const FunctionCall& fn)
{
    *fn.result = manager.HasMenuInStack(MenuArg(fn, 0));
}

void IsStateOfKind(MenuManager& manager, const FunctionCall& fn)
{
    // Missing services and a null state name both become empty text, because strcmp must not get a
    // null pointer. An empty argument then compares equal.
    const char* top = manager.GetServices() ? manager.GetServices()->GetTopStateName() : "";
    *fn.result = std::strcmp(top ? top : "", fn.arg(0).getString().c_str()) == 0;
}

void SetModal(MenuManager& manager, const FunctionCall& fn)
{
    manager.SetModal(fn.arg(0).toInt());
}

void ReleaseModal(MenuManager& manager, const FunctionCall& fn)
{
    manager.ReleaseModal(fn.arg(0).toInt());
}

// The names are the ones the movies call, so renaming one here cuts off its script. WithManager
// turns each body into a plain function of the player's callback type at compile time, which lets
// the table be constexpr.
constexpr swfplayer::NativeMethod kCallbacks[] = {
    {"CBSetModal", WithManager<SetModal>},
    {"CBReleaseModal", WithManager<ReleaseModal>},
    {"CBShowMenu", WithManager<ShowMenu>},
    {"CBSwitchMenu", WithManager<SwitchMenu>},
    {"CBHideMenu", WithManager<HideMenu>},
    {"CBHideToMenu", WithManager<HideToMenu>},
    {"CBMenuFinishTransition", WithManager<FinishTransition>},
    {"CBGetCurrentMenu", WithManager<GetCurrentMenu>},
    {"CBGetPreviousMenu", WithManager<GetPreviousMenu>},
    {"CBPopMenuStack", WithManager<PopMenuStack>},
    {"CBIsStateOfKind", WithManager<IsStateOfKind>},
    {"CBGetCurrentMenuID", WithManager<GetCurrentMenuID>},
    {"CBGetPreviousMenuID", WithManager<GetPreviousMenuID>},
    {"CBHasMenuInStack", WithManager<HasMenuInStack>},
};

}  // namespace

void RegisterMenuNavigationCallbacks()
{
    for (const swfplayer::NativeMethod& callback : kCallbacks)
        swfplayer::registerNativeFunction(callback.name, callback.callback);
}
