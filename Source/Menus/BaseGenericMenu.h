#pragma once

#include "Menus/MenuMovie.h"

/// A menu movie that the menu manager can show, hide, activate and send back. Every operation here does nothing;
/// `BaseMenu<T>` binds them to the movie of its class.
class BaseGenericMenu : public MenuMovie
{
public:
    explicit BaseGenericMenu(const MenuMovieDesc& row) : MenuMovie(row) {}

    virtual void GoBack() {}
    virtual void Deactivate() {}
    virtual void Activate() {}
    virtual void ShowMenu(eMenus /*id*/) {}
    /// The movie answers, when its animation has ended, with CBMenuFinishTransition.
    virtual void HideMenu(eMenus /*id*/, bool /*flag*/) {}
    virtual void MakeCurrent() {}
};
