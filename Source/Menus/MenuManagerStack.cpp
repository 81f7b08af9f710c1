// The menu stack, and the two-step menu changes: the menu on screen hides, its movie reports the end of the
// animation through CBMenuFinishTransition, and only then does the state change.

#include "Menus/BaseGenericMenu.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Menus/MenuServices.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/CAdPointCutManager.h"
#include "Sound/SoundManager.h"

#include <algorithm>

namespace
{

// Tells the requests below whether a hide animation can be waited for; a menu without a movie has
// none.
bool HasOwningMovie(eMenus id)
{
    return GetMenuDesc(ToInt(id)).movie != kMovieNone;
}

}  // namespace

void MenuManager::PushMenuStack(eMenus id)
{
    // The front is the top of the stack. Only the top is compared, so an id may still occur again
    // deeper down, but entering the menu already on top adds no second frame.
    if (!m_menuStack.empty() && m_menuStack.front().id == id)
        return;
    m_menuStack.push_front({id});
}

// Drops frames until the id is on top; None means one step back, so [C, B, A] becomes [B, A]. An
// id that is not in the stack empties it and becomes its only frame. None with fewer than two
// frames leaves a single None frame. The stack is therefore never empty on return.
eMenus MenuManager::PopMenuStackTo(eMenus id)
{
    eMenus target = id;
    if (target == eMenus::None)
        target = m_menuStack.size() >= 2 ? m_menuStack[1].id : eMenus::None;
    while (!m_menuStack.empty() && m_menuStack.front().id != target)
        m_menuStack.pop_front();
    if (m_menuStack.empty())
        m_menuStack.push_front({target});
    return m_menuStack.front().id;
}

bool MenuManager::HasMenuInStack(eMenus id) const
{
    return std::ranges::any_of(m_menuStack, [id](const sMenuStackFrame& frame) { return frame.id == id; });
}

void MenuManager::ShowStateMenu()
{
    const eMenus current = GetCurrentMenuId();
    const MenuDesc& row = GetMenuDesc(ToInt(current));
    MenuTutorial& tutorial = MenuTutorial::GetInstance();
    tutorial.Show(static_cast<int>(current));

    // A movie that is not a BaseGenericMenu, or is not loaded, is skipped, but the freemium bar
    // and the tutorial still follow the new state.
    if (auto* menu = dynamic_cast<BaseGenericMenu*>(GetMovie(row.movie)); menu && row.movie != kMovieNone)
    {
        menu->MakeCurrent();
        menu->Activate();
        menu->ShowMenu(current);
    }

    MenuFreemium::SetFreemiumBarType(row.currencyBar);
    MenuFreemium::CallFreemiumBarOnNewMenu(row.menuId);

    tutorial.UpdateToolTip(static_cast<int>(current));
}

void MenuManager::PlayMenuSound(eMenus id) const
{
    const char* sound = "ev_sfx_menu_move_forward";
    switch (id)
    {
    case eMenus::MainMenuLoad: sound = "ev_sfx_menu_quit_race"; break;
    case eMenus::Garage202:
    // A null name means silence: these two menus open without the forward sound that the default
    // gives.
    case eMenus::Garage203: sound = nullptr; break;
    case eMenus::Garage207: sound = "ev_sfx_menu_mechanics"; break;
    case eMenus::RaceLoad: sound = "ev_sfx_menu_load_race"; break;
    default: break;
    }
    if (sound)
        SoundManager::GetInstance().PlaySound(sound, 0.0f);
}

void MenuManager::StartHide(MenuTransition transition)
{
    if (BaseGenericMenu* menu = GetCurrentMenu())
    {
        // Recorded before the hide starts, so that FinishTransition finds it even if the end is
        // reported from inside HideMenu.
        m_transition = transition;
        menu->HideMenu(GetCurrentMenuId(), true);
    }
}

void MenuManager::ShowMenu(eMenus id)
{
    RequestMenu(id, MenuTransition::Show, true);
}

void MenuManager::SwitchMenu(eMenus id)
{
    RequestMenu(id, MenuTransition::Switch, false);
}

void MenuManager::RequestMenu(eMenus id, MenuTransition transition, bool withSound)
{
    const eMenus current = GetCurrentMenuId();
    // Asking for the menu already on screen does nothing: no sound, no hide and no pending id.
    if (id == current)
        return;
    m_pendingMenu = id;
    // With no movie there is no animation end to wait for, so the state changes at once and no
    // sound is played.
    if (!HasOwningMovie(current))
    {
        if (m_services)
            m_services->ChangeState(id, true);
        m_pendingMenu = eMenus::None;
        return;
    }
    if (withSound)
        PlayMenuSound(id);
    StartHide(transition);
}

void MenuManager::ShowMenuWithoutSound(eMenus id)
{
    m_pendingMenu = id;
    // The ads are told the old and the new id before the hide begins, while the old menu is still
    // the current one.
    if (CAdPointCutManager* ads = CAdPointCutManager::FindInstance())
        ads->onMenuChanged(ToInt(GetCurrentMenuId()), ToInt(id));
    if (!HasOwningMovie(GetCurrentMenuId()))
        return;
    StartHide(MenuTransition::Overlay);
}

void MenuManager::HideCurrentMenu()
{
    if (!HasOwningMovie(GetCurrentMenuId()))
    {
        // No movie will report an end here, so the transition is set by hand and finished in the
        // same call.
        m_transition = MenuTransition::Back;
        FinishTransition();
        return;
    }
    StartHide(MenuTransition::Back);
}

void MenuManager::FinishTransition()
{
    // The state change may start another transition, so the request is taken first.
    const MenuTransition transition = std::exchange(m_transition, MenuTransition::None);
    const eMenus pending = std::exchange(m_pendingMenu, eMenus::None);
    // Both fields are already cleared at this point, so a request made without services is dropped
    // and not replayed later.
    if (!m_services)
        return;
    switch (transition)
    {
    case MenuTransition::Show: m_services->ChangeState(pending, true); break;
    // The pop happens first, because its result is the menu to return to.
    case MenuTransition::Back: m_services->ChangeState(PopMenuStackTo(eMenus::None), true); break;
    case MenuTransition::Overlay: m_services->ShowOverlayMenu(pending); break;
    case MenuTransition::Switch:
        // The menu being left loses its frame, so the new one takes its place. From [B, A], a
        // switch to C gives [C, A], where Show would give [C, B, A].
        PopMenuStackTo(eMenus::None);
        m_services->ChangeState(pending, true);
        break;
    case MenuTransition::None: break;
    }
}
