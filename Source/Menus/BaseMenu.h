#pragma once

#include "Menus/BaseGenericMenu.h"
#include "Menus/BaseMenuDeleayedActions.h"
#include "Menus/MenuManager.h"

/// The base of every menu class `T`: binds the menu operations to the movie slot of `T` and carries a mailbox.
///
/// `Activate`, `Deactivate` and `MakeCurrent` work on the manager's slot `m_file`, whichever object they are called
/// on; `GoBack`, `ShowMenu` and `HideMenu` call the script of this object's own movie.
template <class T>
class BaseMenu : public BaseGenericMenu, public BaseMenuDeleayedActions
{
public:
    explicit BaseMenu(const MenuMovieDesc& row) : BaseGenericMenu(row) { m_file = ::GetMovieIndex(row); }
    ~BaseMenu() override = default;

    void GoBack() override { getRootHandle().invokeMethod("goBack"); }

    void Deactivate() override
    {
        if (MenuManager* manager = MenuManager::Instance())
            manager->SetMovieActive(m_file, false);
    }

    void Activate() override
    {
        if (MenuManager* manager = MenuManager::Instance())
            manager->SetMovieActive(m_file, true);
    }

    void ShowMenu(eMenus id) override
    {
        getRootHandle().invokeMethod("ShowMenuInternal", {GetMenuDesc(ToInt(id)).menuId});
    }

    void HideMenu(eMenus id, bool flag) override
    {
        getRootHandle().invokeMethod("HideMenuInternal", {GetMenuDesc(ToInt(id)).menuId, flag});
    }

    void MakeCurrent() override
    {
        MenuManager* manager = MenuManager::Instance();
        if (auto* menu = manager ? dynamic_cast<BaseGenericMenu*>(manager->GetMovie(m_file)) : nullptr)
            SetCurrentMenu(menu);
    }

    /// The movie index of `T`'s movie; written by the constructor.
    static inline int32_t m_file = kMovieNone;
};
