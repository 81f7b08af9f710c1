#pragma once

#include "Menus/BaseMenu.h"
#include "Menus/MenuBackground.h"

#include <cstdint>
#include <map>
#include <vector>

namespace swfplayer
{
struct DisplayState;
}

/// The main menu, MainMenu.swf: the home screen, the career (championships, brackets, their events and the race
/// start), the daily races, the crew and its boosts. It draws a full-screen picture under the career screens, hears
/// the online and time-limited-event managers through its mailbox, and answers the movie's callbacks, which live in
/// the files of this folder by the screen they serve.
///
/// Every static operation finds the menu in its movie slot and does nothing (false) when the movie is not loaded.
/// Game thread only, except `OnManagerEvent`.
class MenuMain : public BaseMenu<MenuMain>
{
public:
    // Events of the managers that the menu listens to: the source in the high 16 bits.
    static constexpr int32_t kFriendsReloaded = 0x60000;
    static constexpr int32_t kSocialLoggedOut = 0x60001;
    static constexpr int32_t kServerTimeDone = 0x70000;
    static constexpr int32_t kOnlineRequestGivenUp = 0x70001;
    static constexpr int32_t kTimeLimitedEventData = 0x70002;

    explicit MenuMain(const MenuMovieDesc& row);
    /// Withdraws the listener from the managers that exist then; pending actions are dropped.
    ~MenuMain() override;

    /// Advances the movie, runs at most one queued manager event and raises the rate prompt.
    void update(int dtMs, bool passOn) override;
    /// Loads the movie and hooks the background picture under the two career screens that show it.
    void LoadMovie() override;
    void RegisterCallbacks() override;
    void OnLoaded() override;
    /// Nothing on the home screen, which has nowhere to go back to.
    void GoBack() override;
    void OnDelayedAction(const DelayedAction& action) override;

    /// The managers' listener: appends (event, flag, -1, "") to the menu's mailbox. Any thread; a null menu is ignored.
    static void OnManagerEvent(int32_t eventId, int32_t flag, void* menu);

    /// The menu of the loaded movie; null when none is loaded.
    static MenuMain* GetLoaded();
    /// Releases the background picture and whatever the driver still holds of it; it loads again when next drawn.
    static void UnloadBackgroundTexture();

    // What the rest of the game asks of the movie.

    static bool IsInBracketCarSelectState();
    static void SetBracketCarContext(int32_t index, bool flag);
    static void OnCameraAnimEnd();
    static void RefreshDailyRaceMenu();
    static void SetInfoConnectBtnNamesOnSnsLogin();
    /// After a race of an event that had no result yet: whether it now has one.
    static void SetNewEventUnlocked(bool unlocked);
    /// The bracket's cars with the one the player would race second in line, so that it stands in the middle of the
    /// line-up: the current car, else the car the player owns for the bracket. `cars` must be empty.
    static void GetBracketCarOrder(int32_t bracketId, std::vector<int32_t>& cars);
    /// The profile's current car on the showroom's turntable; nothing without a menu scene.
    static void ShowCurrentCarInShowroom();
    /// Calls `function` on the root, or on the clip at `path` below it; nothing when the movie is not loaded.
    static swfplayer::ASValue CallMovie(const char* path, const char* function,
                                        std::initializer_list<swfplayer::ASValue> arguments = {});

    // The career selection, kept for the life of the process.

    static inline int32_t m_currentChampionshipOrder = 1;
    static inline int32_t m_lastSelectedChampionshipId = 0;        ///< -1: none
    static inline std::map<int32_t, int32_t> m_lastPlayedBracket;  ///< championship id to bracket id
    static inline int32_t m_selectedEventId = 0;
    static inline int32_t m_selectedBracketId = 0;
    static inline bool m_newEventUnlocked = false;                    ///< read and cleared by the movie
    static inline std::map<int32_t, int32_t> m_lastPlayedEventIndex;  ///< keys and list positions of the movie's
    static inline int32_t m_bracketToUnlockWithCash = -1;             ///< offered in the open pop-up; -1 none
    /// The main menu must show itself afresh: its next update tells the movie and closes the not-enough-currency
    /// pop-up, unless the movie asked for its data first. Set when the player's whole online profile arrived.
    static inline bool resyncPending = false;

private:
    void HookBackground();
    /// Installs the main menu's listener in the menu scene, or takes it out.
    static void HearMenuScene(bool listening);
    static void DrawMenuBackground(const swfplayer::DisplayState& state, void* userData);

    MenuBackground m_backgroundTexture;  ///< under the career screens' markers
};
