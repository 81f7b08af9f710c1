#pragma once

#include "Profile/TutorialStep.h"
#include "swfplayer/host/CharacterHandle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Guides a new player through the first menu screens. Each time a menu state is shown it chooses the active step
/// from the profile's menu-tutorial flags (`TutorialStep`); the movies read that step, ask for highlighted objects and
/// mark steps passed. Highlighted objects are drawn above all menus and, while a step is active, a press outside them
/// reaches no menu.
///
/// One instance, made by its first user and never destroyed. Game thread only.
class MenuTutorial
{
public:
    static constexpr int kNoStep = -1;  ///< the active step's number when none is

    /// A highlighted object and the object whose bounds accept presses for it.
    struct HighlightCharacter
    {
        int32_t movieIndex = 0;
        swfplayer::CharacterHandle character;
        swfplayer::CharacterHandle hitZone;
    };

    /// The interactions that tracking follows while a new player learns them, by their marker in the profile's
    /// "TutInter".
    enum class Interaction : int
    {
        ChangeOfControls = 0,
        FinishRace = 1,
        EnterYourName = 2,
        BuyCar = 3,
        EnterFirstRace = 4,
        PurchaseBoost = 5,
        FinishFirstRace = 6,
        BuyMechanic = 7,
        UpgradeCar = 8,
        StartSecondRace = 9,
    };

    enum TouchType : int
    {
        TouchPress = 0,
        TouchMove = 1,
        TouchRelease = 2,
    };

    static MenuTutorial& GetInstance();

    /// The interaction of the movies' name for it ("buy_car"); none for any other name.
    static std::optional<Interaction> FindInteraction(std::string_view name);
    /// Sends the tracking event of an interaction's start or end and sets or clears its marker; the profile is not
    /// saved.
    static void ReportInteraction(Interaction interaction, bool start);

    MenuTutorial() = default;
    virtual ~MenuTutorial() = default;
    MenuTutorial(const MenuTutorial&) = delete;
    MenuTutorial& operator=(const MenuTutorial&) = delete;

    /// Chooses the active step for a state being shown.
    void Show(int stateId);
    /// Shows or hides the currency bar's tooltip for the active step.
    void UpdateToolTip(int stateId);
    /// The friends list of kind 0 or 1 is about to be shown.
    void OnFriendsListShown();
    /// False for a number that names no step.
    bool IsStepDone(TutorialStep step) const;
    /// Ignores a number that names no step.
    void SetStepDone(TutorialStep step);
    /// The active step's number, or `kNoStep`.
    int GetActiveStep() const { return m_activeStep; }

    void AddHighlight(int movieIndex, const swfplayer::CharacterHandle& character,
                      const swfplayer::CharacterHandle& hitZone);
    void ClearHighlights();
    void SetTutorialHighlightedObject(int movieIndex, const std::string& path, int id);

    /// Around the menu manager's drawing of the movies: the highlighted objects are drawn once, above all of them.
    void PreRender();
    void PostRender();
    /// 1 lets the touch through, 0 swallows it. `x` and `y` are screen pixels.
    int FilterTouch(int type, int x, int y) const;
    /// A step is active and something is highlighted.
    bool IsHighlighting() const { return m_activeStep != kNoStep && !m_highlights.empty(); }

private:
    void StartInteraction(Interaction interaction);
    void EndInteraction(Interaction interaction);
    void TrackInteraction(Interaction interaction, bool start);
    void SetFlag(TutorialStep step);
    void Activate(TutorialStep step) { m_activeStep = StepNumber(step); }
    /// The selected race event is none, or of a type other than 0, 3 and 4.
    bool SelectedEventTeachesRaceModes() const;

    int32_t m_activeStep = kNoStep;
    std::vector<HighlightCharacter> m_highlights;
    int32_t m_customHighlightMovie = 0;  ///< 0: none.
    std::string m_customHighlightPath;
};
