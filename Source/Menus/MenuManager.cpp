/*
 * Holds the menu manager's bookkeeping: which movies exist, which are active, which ask to be
 * modal, and which menu is current. Movies live in slots by index, and the active mask and modal
 * counts use the same index, so a lookup with a bad index yields null, false or 0. The manager
 * pointer, the current menu and the touch block are globals of this file, reached through plain
 * functions and Instance.
 */
#include "Menus/MenuManager.h"

#include "Menus/AlertBoxes.h"
#include "Menus/BaseGenericMenu.h"
#include "Menus/MenuCallbacks.h"
#include "Menus/MenuMovie.h"
#include "Menus/MenuServices.h"
#include "swfplayer/host/Context.h"

namespace
{

MenuManager* g_menuManager = nullptr;
BaseGenericMenu* g_currentMenu = nullptr;
bool g_menuTouchesBlocked = false;

}  // namespace

MenuManager::MenuManager()
{
    // Set before the callbacks are registered, so that Instance already finds this manager during
    // registration.
    g_menuManager = this;
    m_services = GetGameMenuServices();
    RegisterMenuCallbacks();
}

MenuManager::~MenuManager()
{
    // The current menu is a movie owned by a slot, so the pointer is dropped before the slots are
    // emptied.
    g_currentMenu = nullptr;
    AlertBoxes::GetInstance().Forget();
    // Emptied by hand because members are destroyed only after this body, when the player would
    // already be shut down.
    for (std::unique_ptr<MenuMovie>& movie : m_movies)
        movie.reset();
    swfplayer::shutdown();
    if (g_menuManager == this)
        g_menuManager = nullptr;
}

MenuManager* MenuManager::Instance()
{
    return g_menuManager;
}

void MenuManager::SetServices(MenuServices* services)
{
    m_services = services ? services : GetGameMenuServices();
}

MenuMovie* MenuManager::GetMovie(int movieIndex) const
{
    return IsMovieIndex(movieIndex) ? m_movies[movieIndex].get() : nullptr;
}

void MenuManager::SetActiveMovieMask(int movieIndex)
{
    // Index 4 gives 1u << 4 = 16, replacing all earlier bits; index 0 or one out of range gives 0.
    m_activeMask = IsMovieIndex(movieIndex) && movieIndex != kMovieNone ? 1u << movieIndex : 0u;
}

void MenuManager::SetMovieActive(int movieIndex, bool active)
{
    if (!IsMovieIndex(movieIndex))
        return;
    if (active)
        m_activeMask |= 1u << movieIndex;
    else
        m_activeMask &= ~(1u << movieIndex);
}

bool MenuManager::IsMovieActive(int movieIndex) const
{
    return IsMovieIndex(movieIndex) && (m_activeMask & (1u << movieIndex)) != 0;
}

void MenuManager::OnLanguageChanged(std::string_view language)
{
    swfplayer::Context::preloadAll();
    for (const std::unique_ptr<MenuMovie>& movie : m_movies)
        if (movie)
            movie->OnLanguageChanged(language);
}

swfplayer::ASValue MenuManager::CallMovie(int movieIndex, const char* path, const char* method,
                                          std::initializer_list<swfplayer::ASValue> arguments)
{
    MenuMovie* movie = GetMovie(movieIndex);
    if (!movie)
        return {};
    const swfplayer::CharacterHandle target = path && *path ? movie->find(path) : movie->getRootHandle();
    return target.invokeMethod(method, arguments);
}

void MenuManager::SetModal(int movieIndex)
{
    // Requests are counted, so a movie that asked twice stays modal until it has released twice.
    if (movieIndex == kMovieNone)
        m_modalCounts.fill(0);
    else if (IsMovieIndex(movieIndex))
        ++m_modalCounts[movieIndex];
}

void MenuManager::ReleaseModal(int movieIndex)
{
    if (movieIndex != kMovieNone && IsMovieIndex(movieIndex) && m_modalCounts[movieIndex] > 0)
        --m_modalCounts[movieIndex];
}

int MenuManager::GetModalCount(int movieIndex) const
{
    return IsMovieIndex(movieIndex) ? m_modalCounts[movieIndex] : 0;
}

int MenuManager::FindModalMovie() const
{
    int modal = kMovieNone;
    int highest = 0;
    // The strict comparison settles ties: counts of 1 at indices 3 and 7 give 3, but a count of 2
    // at 7 gives 7.
    for (int index = 0; index < kMovieCount; ++index)
        if (m_modalCounts[index] > highest)
        {
            highest = m_modalCounts[index];
            modal = index;
        }
    return modal;
}

eMenus MenuManager::GetCurrentMenuId() const
{
    return m_services ? m_services->GetCurrentMenuId() : eMenus::None;
}

eMenus MenuManager::GetPreviousMenuId() const
{
    return m_services ? m_services->GetPreviousMenuId() : eMenus::None;
}

BaseGenericMenu* GetCurrentMenu()
{
    return g_currentMenu;
}

void SetCurrentMenu(BaseGenericMenu* menu)
{
    g_currentMenu = menu;
}

// A flag, not a count: one unblock undoes any number of blocks.
void BlockMenuTouches()
{
    g_menuTouchesBlocked = true;
}

void UnblockMenuTouches()
{
    g_menuTouchesBlocked = false;
}

bool AreMenuTouchesBlocked()
{
    return g_menuTouchesBlocked;
}
