#pragma once

#include "Menus/MenuIds.h"
#include "Menus/MenuTables.h"
#include "swfplayer/core/object/ASValue.h"

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class BaseGenericMenu;
class MenuMovie;
class MenuServices;

struct sMenuStackFrame
{
    eMenus id = eMenus::None;
};

/// The kind of a running menu change.
enum class MenuTransition : int32_t
{
    None = -1,
    Show = 0,
    Back = 2,
    Overlay = 3,
    Switch = 4,
};

/// Owns the game's menu movies: starts the SWF player, loads the movies that each state needs, advances and draws
/// them in the state's order, routes touches and keyboard text to them, keeps the stack of visited screens and runs
/// the two-step menu changes (the menu hides, its movie reports the end of the animation, the state changes).
///
/// One instance for the whole run, made by `Game::GetMenuManager`. Game thread only.
class MenuManager
{
public:
    MenuManager();
    virtual ~MenuManager();
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    /// The manager that exists, or null; for the framework's own callbacks. Others use `Game::GetMenuManager`.
    static MenuManager* Instance();

    /// Null restores the game's.
    void SetServices(MenuServices* services);
    MenuServices* GetServices() const { return m_services; }

    // Movies, draw order, drawing and touches.

    /// Starts the SWF player once and shows the loading screen alone.
    void StartPlayer();
    /// Makes, loads and keeps the menu of a movie index; null when it may not be made. The slot must be empty.
    MenuMovie* LoadMenu(int movieIndex);
    /// Deletes every movie that is not kept; null keeps only the keep-loaded ones.
    void UnloadMovies(const std::array<bool, kMovieCount>* keep);
    /// Applies the movie set of the state just entered.
    void OnStateEnter();
    /// Loads every movie of a movie-set row during a loading screen; rows outside 1-7 do nothing.
    void PreloadMovieSet(int row);
    void Update(int elapsedMs);
    void Render();
    /// type 0 press, 1 move, 2 release; x and y in px of the render target; pointer 0-3.
    void OnTouch(int type, int x, int y, int pointer);
    void OnLanguageChanged(std::string_view language);

    /// Null when that movie is not loaded.
    MenuMovie* GetMovie(int movieIndex) const;
    bool IsMovieLoaded(int movieIndex) const { return GetMovie(movieIndex) != nullptr; }
    uint32_t GetActiveMovieMask() const { return m_activeMask; }
    /// The mask becomes the single bit of the index; 0 clears it.
    void SetActiveMovieMask(int movieIndex);
    void SetMovieActive(int movieIndex, bool active);
    bool IsMovieActive(int movieIndex) const;
    const std::array<int32_t, kMovieCount>& GetDrawOrder() const { return m_drawOrder; }

    /// Calls a script method on a clip of a loaded movie (the root for an empty path); undefined when there is none.
    swfplayer::ASValue CallMovie(int movieIndex, const char* path, const char* method,
                                 std::initializer_list<swfplayer::ASValue> arguments = {});

    // Modal requests of the movies.

    /// Index 0 clears every count.
    void SetModal(int movieIndex);
    /// Never below 0; index 0 does nothing.
    void ReleaseModal(int movieIndex);
    int GetModalCount(int movieIndex) const;
    /// The movie with the largest positive count, the smallest index winning; 0 when none.
    int FindModalMovie() const;

    // The platform keyboard.

    int GetKeyboardRequestId() const { return m_keyboardRequestId; }
    void SetKeyboardRequestId(int id) { m_keyboardRequestId = id; }

    // The menu stack and menu changes.

    void PushMenuStack(eMenus id);
    /// The next tracked change of screen comes from a pending location rather than from the screen left.
    void SetLocationPending() { m_locationPending = true; }
    /// Whether it was set, clearing it.
    bool TakeLocationPending() { return std::exchange(m_locationPending, false); }
    /// None pops one frame. A target that is not on the stack leaves it as the only frame. Returns the top.
    eMenus PopMenuStackTo(eMenus id);
    /// The front is the top.
    const std::deque<sMenuStackFrame>& GetMenuStack() const { return m_menuStack; }
    bool HasMenuInStack(eMenus id) const;
    /// Shows the menu of the state just entered and sets up the currency bar for it.
    void ShowStateMenu();
    /// Forward, with the menu sound of the target.
    void ShowMenu(eMenus id);
    /// An overlay change, silent.
    void ShowMenuWithoutSound(eMenus id);
    /// Back one frame of the menu stack.
    void HideCurrentMenu();
    /// Completes the pending change; the hiding movie calls it through CBMenuFinishTransition.
    void FinishTransition();
    /// A change replacing the top frame; the forward sound is the caller's.
    void SwitchMenu(eMenus id);

    eMenus GetPendingMenu() const { return m_pendingMenu; }
    MenuTransition GetTransition() const { return m_transition; }
    eMenus GetCurrentMenuId() const;
    eMenus GetPreviousMenuId() const;

    // Pop-ups of particular movies.

    static void ShowFriendsList(int mode);
    void FinalizeBuyCar();
    void ShowAlertboxRefund(const std::string& name, int amount, bool coins);

    // Screen and settings.

    /// 1 on a 4:3 screen, else the scale that fits the 1024 x 768 stage by its shorter side.
    static double GetFlashScaleCoefficient();
    /// The camera mode of the profile's camera setting 0-3; 3 for any other.
    static int GetCameraModeFromSetting(unsigned setting);
    static void SetHostForceHighRes(bool force);
    static void SetHostForceLowRes(bool force);
    /// px of the video driver's current render target; 0 without a player.
    static int GetScreenWidth();
    static int GetScreenHeight();
    /// The elapsed ms that the last Update was given.
    static int GetLastFrameTime();

private:
    void RequestMenu(eMenus id, MenuTransition transition, bool withSound);
    void PlayMenuSound(eMenus id) const;
    void StartHide(MenuTransition transition);
    void DeliverKeyboardText();
    void DeliverCursors(MenuMovie& movie);

    std::array<std::unique_ptr<MenuMovie>, kMovieCount> m_movies;
    uint32_t m_activeMask = 0;
    std::array<int32_t, kMovieCount> m_modalCounts = {};
    int32_t m_lastScreenWidth = 0;   ///< px
    int32_t m_lastScreenHeight = 0;  ///< px
    std::deque<sMenuStackFrame> m_menuStack;
    eMenus m_pendingMenu = eMenus::None;
    MenuTransition m_transition = MenuTransition::None;
    std::array<int32_t, kMovieCount> m_drawOrder = {};
    int32_t m_keyboardRequestId = 0;
    MenuServices* m_services = nullptr;
    bool m_locationPending = false;
};

/// The menu that last made itself current; null after every state entry until one does.
BaseGenericMenu* GetCurrentMenu();
void SetCurrentMenu(BaseGenericMenu* menu);

/// While blocked, the menu manager ignores every touch.
void BlockMenuTouches();
void UnblockMenuTouches();
bool AreMenuTouchesBlocked();

/// The open pop-ups of the currency bar; 0 without it.
int GetActivePopupsCount();
