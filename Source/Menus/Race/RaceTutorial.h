#pragma once

#include <cstdint>

/// The in-race hints of "Tutorial.swf": the race-mode hint of a race type not yet seen, and in the tutorial race the
/// HUD's control-scheme tutorial followed by a one-time line hint. It registers no callbacks; it drives the movie.
class RaceTutorial
{
public:
    /// After a change of control method in the pause menu: the control-scheme tutorial shows again.
    static void RequestControlSchemeHint() { s_controlSchemeHintRequested = true; }

private:
    /// Kept while the movie is unloaded.
    static inline bool s_controlSchemeHintRequested = false;
};
