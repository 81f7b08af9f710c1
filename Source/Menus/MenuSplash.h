#pragma once

#include "Menus/BaseMenu.h"
#include "Menus/MenuBackground.h"

namespace swfplayer
{
struct DisplayState;
}

/// The loading screen, loading_screen.swf. It draws a full-screen picture under the movie, keeps the rotating logo
/// turning while loading, answers the movie's questions about the loading and the friends' best laps on the track
/// being loaded, and decides where the game goes when the loading is over.
///
/// Its static operations find the loaded splash through the menu manager and do nothing without it.
class MenuSplash : public BaseMenu<MenuSplash>
{
public:
    MenuSplash();
    ~MenuSplash() override;

    void LoadMovie() override;
    void RegisterCallbacks() override;
    void OnLoaded() override;

    /// False at the start of every loading phase; true when the main menu has loaded.
    static void OnContinue(bool leaving);
    /// Advances the splash and presents one whole frame of it, outside the main loop.
    static void DrawLoadingFrame(int elapsedMs);
    /// Advances the splash and draws it inside the caller's frame.
    static void UpdateAndRender(int elapsedMs);
    /// Drops the background picture, and whatever the driver still holds of it.
    static void ReleaseBackground();
    /// Tells the movie which track's best laps to show; -1 is taken as 0.
    static void SetFriendsInfo(int trackIndex);
    /// Hides the movie's loading tip and shows the plain splash picture from now on.
    static void HideLoadingTip();

    /// The loaded splash, or null.
    static MenuSplash* Get();

    /// True at program start; the free-cash offers are shown at most once a run.
    static inline bool s_freeCashPending = true;

private:
    void FindClips();
    static void DrawBackground(const swfplayer::DisplayState& state, void* userData);
    std::string BackgroundFile(int width, int height) const;

    swfplayer::CharacterHandle m_rotatingLogo;
    MenuBackground m_background;
    bool m_raceLoading = true;  ///< chooses the race-loading picture
};

std::unique_ptr<MenuMovie> CreateMenuSplash();
