#pragma once

#include "Menus/BaseMenu.h"

#include <cstdint>

/// The in-race hints of "Tutorial.swf": the race-mode hint of a race type not yet seen, and in the tutorial race the
/// HUD's control-scheme tutorial followed by a one-time line hint. It registers no callbacks; it drives the movie.
class RaceTutorial : public BaseMenu<RaceTutorial>
{
public:
    explicit RaceTutorial(const MenuMovieDesc& row);
    ~RaceTutorial() override;

    /// Advances the movie, then the hints.
    void update(int dtMs, bool passOn) override;
    /// Activates the movie only when it may have something to show; leaves tutorial-race mode.
    void LoadMovie() override;
    void RegisterCallbacks() override {}
    /// Reacts to the race phase each time the movie enters the current movie set.
    void OnLoaded() override;

    /// After a change of control method in the pause menu: the control-scheme tutorial shows again.
    static void RequestControlSchemeHint() { s_controlSchemeHintRequested = true; }

    /// One step of the line-hint sequence.
    void UpdateLineHint(int dtMs);

private:
    static constexpr int kLineHintTimeMs = 6000;
    static constexpr int kLineHintShowAtMs = 5199;  ///< Shown once the time left is at or below this.
    static constexpr int kControlHintTimeMs = 5000;

    enum class LineHintPhase
    {
        NotStarted,
        Running,
        Finished,
    };
    LineHintPhase m_lineHintPhase = LineHintPhase::NotStarted;
    int32_t m_lineHintTimeLeft = kLineHintTimeMs;
    bool m_hintMayBeVisible = false;  ///< A line hint may be on screen and must go when the race pauses.
    bool m_hintArmed = false;         ///< The next hint may be shown.
    bool m_tutorialRaceMode = false;
    int32_t m_controlHintTimeLeft = 0;  ///< ms

    /// Kept while the movie is unloaded.
    static inline bool s_controlSchemeHintRequested = false;
};

std::unique_ptr<MenuMovie> CreateRaceTutorial();
