#pragma once

#include "Menus/MenuTables.h"
#include "swfplayer/host/ExtensionFX.h"

#include <array>
#include <string>
#include <string_view>

/// One menu movie hosted as a surface of the menu manager. It loads its row's file, keeps the touches of four
/// pointers for the manager, and answers the movie's requests for sounds, texts and a language change.
///
/// The menu manager makes it, calls `LoadMovie`, `FitViewport`, `RegisterCallbacks`, one `update` of 1 ms and
/// `OnLoaded`, then advances and draws it while its bit of the active mask is set. Game thread only.
class MenuMovie : public cvuic::ExtensionFX
{
public:
    struct TouchPosition
    {
        int32_t x = -1;  ///< px; -1 when none
        int32_t y = -1;
    };

    explicit MenuMovie(const MenuMovieDesc& row);
    ~MenuMovie() override;

    // The extension layer's requests.
    bool playSound(const cvuic::SoundRequest& request) override;
    /// A request without a name stops every sound.
    bool stopSound(const cvuic::SoundRequest& request) override;
    /// The section is ignored; null for a name the string manager does not know.
    const char* getString(const char* section, const char* name) override;
    /// Switches the game's language, saves it in the profile and tells every loaded movie.
    bool setLanguage(const char* name) override;

    /// Reads the row's file ("_hd" before the extension with the device's ultra-resolution option).
    virtual void LoadMovie();
    /// Registers the class's own callbacks with the player.
    virtual void RegisterCallbacks() {}
    /// The whole render target, showing all of the movie. The argument is not used.
    virtual void FitViewport(int unused);
    /// px of the video driver's current render target.
    virtual int GetScreenWidth() const;
    virtual int GetScreenHeight() const;
    virtual void OnLanguageChanged(std::string_view /*language*/) {}
    /// After the first load, and at each entry into a state whose movie set holds the movie.
    virtual void OnLoaded() {}
    /// Every pointer to (-1, -1), released and with nothing to deliver; all four enabled.
    virtual void ResetCursors();
    virtual bool WantsHighResTextures() const { return false; }
    virtual bool WantsLowResTextures() const { return false; }
    /// The text of the platform keyboard; `accepted` once the player has confirmed it.
    virtual void OnKeyboardText(int /*requestId*/, const std::string& /*text*/, bool /*accepted*/) {}

    void OnScreenResized() {}

    int GetMovieIndex() const { return ::GetMovieIndex(*m_movieDesc); }

    /// Written by the menu manager's touch routing, delivered by its update.
    std::array<swfplayer::CursorState, swfplayer::kPointerCount> m_cursorState = {};
    std::array<TouchPosition, swfplayer::kPointerCount> m_touchPos = {};
    std::array<bool, swfplayer::kPointerCount> m_cursorPending = {};
    /// A press that was released before the update that would have delivered it; delivered first, then the release.
    std::array<bool, swfplayer::kPointerCount> m_pressQueued = {};

private:
    const MenuMovieDesc* m_movieDesc = nullptr;  ///< a row of the static table
};
