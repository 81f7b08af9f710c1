#pragma once

#include "swfplayer/host/CharacterHandle.h"

#include <cstdint>
#include <string>
#include <vector>

/// Guides a new player through the first menu screens: chooses the active tutorial step of each screen, keeps the
/// objects that the movies highlight, draws them over every menu and, while a step is active, lets only presses on
/// them through. One instance, made on first use. Game thread only.
class MenuTutorial
{
public:
    /// One highlighted object and the object whose bounds accept presses for it. Owns both handles.
    struct HighlightCharacter
    {
        HighlightCharacter(int32_t movie, const swfplayer::CharacterHandle& highlighted,
                           const swfplayer::CharacterHandle& zone)
            : movieIndex(movie), character(highlighted), hitZone(zone)
        {
        }

        int32_t movieIndex = 0;  ///< the menu manager's slot of the movie that holds both
        swfplayer::CharacterHandle character;
        swfplayer::CharacterHandle hitZone;
    };

    static constexpr int kStepCount = 17;

    static MenuTutorial& GetInstance();
    virtual ~MenuTutorial() = default;

    /// Chooses the active step for a state being shown, and clears the highlights.
    void Show(int stateId);
    /// Shows or hides the currency bar's tooltip of the active step.
    void UpdateToolTip(int stateId);
    void OnFriendsListShown();
    /// False for steps outside 0-16.
    bool IsStepDone(int step) const;
    void SetStepDone(int step);
    int GetActiveStep() const { return m_activeStep; }

    /// A hit zone that does not resolve is replaced by the object itself.
    void AddHighlight(int movieIndex, const swfplayer::CharacterHandle& character,
                      const swfplayer::CharacterHandle& hitZone);
    void ClearHighlights();
    void SetTutorialHighlightedObject(int movieIndex, const std::string& path, int id);
    const std::vector<HighlightCharacter>& GetHighlights() const { return m_highlights; }

    /// Hides the highlighted objects for the movies' own pass.
    void PreRender();
    /// Draws them once more, over every movie.
    void PostRender();
    /// 1 lets the touch through, 0 swallows it: a press outside every hit zone while a step is active.
    int FilterTouch(int type, int x, int y) const;
    bool IsHighlighting() const { return m_activeStep != -1 && !m_highlights.empty(); }

private:
    MenuTutorial() = default;

    int32_t m_activeStep = -1;
    std::vector<HighlightCharacter> m_highlights;
    int32_t m_customHighlightMovie = 0;  ///< 0 when there is none
    std::string m_customHighlightPath;
};
