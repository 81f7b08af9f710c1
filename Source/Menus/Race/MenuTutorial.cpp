/*
 * Chooses the tutorial step for a menu state, locks or frees the currency bar to suit it, reports
 * progress to tracking and limits presses to highlighted objects. Show derives the step from the
 * profile's flags and from the step that was active before; SetStepDone sets those flags and, for
 * some steps, runs Show again to move on at once. Highlights have to be added after Show, which
 * clears them; drawing and touch filtering then work from that list. The flags belong to the
 * current profile, while the active step and the highlights exist only in memory.
 */
#include "Menus/Race/MenuTutorial.h"

#include "Data/GameDataManager.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuIds.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

#include <json/value.h>

namespace
{

constexpr int kTutorialActionStart = 52244;
constexpr int kTutorialActionEnd = 52245;
// Width of the movies' own coordinate space, into which FilterTouch converts screen pixels.
constexpr int kMovieWidth = 1024;

// An entry's position in the table below is its Interaction value and also its index in the
// profile's TutInter, so the order must match the enum: BuyCar is 3, and entry 3 is "buy_car" with
// 120248.
struct InteractionInfo
{
    std::string_view name;  ///< The movies'
    int progressId;         ///< Its "tutorial_progress" in tracking
};

/// By interaction.
constexpr InteractionInfo kInteractions[] = {
    {"change_of_controls", 120245}, {"finish_race", 120246},
    {"enter_your_name", 120247},    {"buy_car", 120248},
    {"enter_first_race", 120249},   {"purchase_boost", 120250},
    {"finish_first_race", 120253},  {"buy_mechanic", 120254},
    {"upgrade_car", 120255},        {"start_second_race", 120256},
};

// Takes x and y in movie coordinates, not screen pixels. A zone whose character no longer resolves
// contains no point.
bool IsInsideBounds(const swfplayer::CharacterHandle& zone, int x, int y)
{
    swfplayer::Character* character = zone.getCharacter();
    if (!character)
        return false;
    const swfplayer::Rect bounds = character->getWorldBound();
    return bounds.contains({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

MenuTutorial& MenuTutorial::GetInstance()
{
    // Created on first use and never destroyed, as its users run until the process ends.
    static MenuTutorial* instance = new MenuTutorial();
    return *instance;
}

bool MenuTutorial::IsStepDone(TutorialStep step) const
{
    return GetCurrentProfile().IsTutorialDone(step);
}

void MenuTutorial::SetFlag(TutorialStep step)
{
    GetCurrentProfile().SetTutorialDone(step, true);
}

// The old step is kept in `previous` before the reset, since both the upgrade screen and the
// unlocking of the bar depend on it. A state without a case, or one whose steps are all done, ends
// with no active step.
void MenuTutorial::Show(int stateId)
{
    using enum TutorialStep;
    const int previous = m_activeStep;
    m_activeStep = kNoStep;
    ClearHighlights();

    const auto stepUnlessDone = [this](TutorialStep step) {
        if (!IsStepDone(step))
            Activate(step);
    };

    switch (static_cast<eMenus>(stateId))
    {
    case eMenus::MainMenu101: stepUnlessDone(HomeScreen); break;
    case eMenus::MainMenu102: stepUnlessDone(CareerScreen); break;
    case eMenus::MainMenu104:
        // The race mode steps wait until PreRaceCrew is done. Until then, each showing of this
        // state reports the start of the boost purchase again and saves the profile.
        if (!IsStepDone(PreRaceCrew))
        {
            Activate(PreRaceCrew);
            StartInteraction(Interaction::PurchaseBoost);
        }
        else if (SelectedEventTeachesRaceModes())
        {
            if (!IsStepDone(RaceModes))
                Activate(RaceModes);
            else
                stepUnlessDone(RaceModesNext);
        }
        break;
    case eMenus::Bracket113:
        if (!IsStepDone(FirstBracket))
        {
            Activate(FirstBracket);
            StartInteraction(Interaction::EnterFirstRace);
        }
        break;
    case eMenus::Garage201:
        if (!IsStepDone(GarageScreen))
        {
            Activate(GarageScreen);
            StartInteraction(Interaction::UpgradeCar);
        }
        break;
    case eMenus::Garage203:
        if (!IsStepDone(UpgradeScreen))
        {
            Activate(UpgradeScreen);
        }
        else if (!IsStepDone(FirstUpgradeDone))
        {
            // The closing step is shown only to a player who comes straight from MechanicsDone.
            // With any other previous step it is marked done unseen, and the upgrade interaction
            // ends here.
            if (previous == StepNumber(MechanicsDone))
            {
                Activate(FirstUpgradeDone);
            }
            else
            {
                SetFlag(FirstUpgradeDone);
                EndInteraction(Interaction::UpgradeCar);
            }
        }
        break;
    case eMenus::Garage207:
        // The mechanic steps run in sequence, one for each pass through Show: the first one not
        // yet done becomes active.
        if (!IsStepDone(MechanicsScreen))
        {
            Activate(MechanicsScreen);
            StartInteraction(Interaction::BuyMechanic);
        }
        else if (!IsStepDone(MechanicHired))
        {
            Activate(MechanicHired);
        }
        else if (!IsStepDone(MechanicsDone))
        {
            Activate(MechanicsDone);
            EndInteraction(Interaction::BuyMechanic);
        }
        else
        {
            stepUnlessDone(MechanicsNext);
        }
        break;
    default: break;
    }

    // The test against kNoStep is needed because -1 would also pass the <= comparison and lock the
    // bar with no step active. If no step was active before either, the bar is left as it is.
    if (m_activeStep != kNoStep && m_activeStep <= StepNumber(kLastStepLockingBar))
        MenuFreemium::DisableAllFreemiumBarButtons(true);
    else if (previous != kNoStep)
        MenuFreemium::DisableAllFreemiumBarButtons(false);
}

bool MenuTutorial::SelectedEventTeachesRaceModes() const
{
    // With no event selected (-1) the race mode steps may be shown, and no type is looked up.
    const int eventId = hud::ReadRaceEndFacts().eventId;
    if (eventId == -1)
        return true;
    const RaceType type = GameDataManager::GetInstance().GetRaceEventType(eventId);
    return type != RaceType::Qualification && type != RaceType::Overtake && type != RaceType::OneOnOne;
}

void MenuTutorial::UpdateToolTip(int stateId)
{
    if (m_activeStep == kNoStep)
        MenuFreemium::HideTutotialToolTip();
    else
        MenuFreemium::ShowTutotialToolTip(m_activeStep, stateId);
}

void MenuTutorial::OnFriendsListShown()
{
    if (m_activeStep > StepNumber(kLastStepLockingBar))
        MenuFreemium::DisableAllFreemiumBarButtons(false);
    ClearHighlights();
    m_activeStep = kNoStep;
    if (!IsStepDone(TutorialStep::FriendsList))
    {
        Activate(TutorialStep::FriendsList);
        MenuFreemium::ShowTutotialToolTip(m_activeStep, 0);
    }
    else
    {
        MenuFreemium::HideTutotialToolTip();
    }
}

void MenuTutorial::SetStepDone(TutorialStep step)
{
    using enum TutorialStep;
    // Keeps a number outside the step range from reaching the default case, which would set a flag
    // for it.
    if (StepNumber(step) < 0 || StepNumber(step) >= kTutorialStepCount)
        return;
    const int stateId = hud::GetCurrentStateId();
    switch (step)
    {
    case PreRaceCrew:
        // Finishing this step also marks the earlier screens as passed, so they are not taught
        // later. The flags are set before EndInteraction because that call saves the profile,
        // while SetFlag does not.
        for (TutorialStep passed : {HomeScreen, CareerScreen, FirstBracket, PreRaceCrew})
            SetFlag(passed);
        EndInteraction(Interaction::PurchaseBoost);
        break;
    case MechanicsScreen:
    case FirstUpgradeDone:
    case MechanicsNext:
        if (IsStepDone(step))
            return;
        // The flag must be set before Show, or Show would choose the same step again. On the
        // mechanics screen, for example, setting MechanicsScreen makes Show activate
        // MechanicHired.
        SetFlag(step);
        Show(stateId);
        UpdateToolTip(stateId);
        break;
    case MechanicHired:
        // Tests MechanicsDone rather than its own flag, because MechanicHired is only flagged
        // together with MechanicsDone in the next case. Here the active step just moves on.
        if (IsStepDone(MechanicsDone))
            return;
        Activate(MechanicsDone);
        UpdateToolTip(stateId);
        break;
    case MechanicsDone:
        // The active step stays MechanicsDone, which lets Show recognise it as the previous step
        // when the upgrade screen opens.
        for (TutorialStep passed : {GarageScreen, UpgradeScreen, MechanicsScreen, MechanicHired, MechanicsDone})
            SetFlag(passed);
        break;
    case FriendsList:
        if (IsStepDone(step))
            return;
        SetFlag(step);
        m_activeStep = kNoStep;
        ClearHighlights();
        MenuFreemium::HideTutotialToolTip();
        break;
    case GameCenter:
        hud::StartGameCenter();
        SetFlag(step);
        break;
    // Other steps only get their flag; the active step and its highlights stay until the next Show
    // or friends list.
    default: SetFlag(step); break;
    }
}

void MenuTutorial::StartInteraction(Interaction interaction)
{
    TrackInteraction(interaction, true);
}

void MenuTutorial::EndInteraction(Interaction interaction)
{
    TrackInteraction(interaction, false);
}

std::optional<MenuTutorial::Interaction> MenuTutorial::FindInteraction(std::string_view name)
{
    for (size_t index = 0; index < std::size(kInteractions); ++index)
        if (kInteractions[index].name == name)
            return static_cast<Interaction>(index);
    return std::nullopt;
}

void MenuTutorial::ReportInteraction(Interaction interaction, bool start)
{
    const auto marker = static_cast<size_t>(interaction);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["tutorial_action"] = start ? kTutorialActionStart : kTutorialActionEnd;
        parameters["tutorial_progress"] = kInteractions[marker].progressId;
        tracking->addEvent(TrackingTutorialProgress, parameters);
    }
    // The marker is updated even when there is no tracking manager, so the profile records the
    // state either way.
    GetCurrentProfile().online.TutInter[marker] = start;
}

void MenuTutorial::TrackInteraction(Interaction interaction, bool start)
{
    ReportInteraction(interaction, start);
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

// Highlights

void MenuTutorial::AddHighlight(int movieIndex, const swfplayer::CharacterHandle& character,
                                const swfplayer::CharacterHandle& hitZone)
{
    // Without a valid hit zone, the object's own bounds accept the presses.
    m_highlights.push_back({movieIndex, character, hitZone.isValid() ? hitZone : character});
    if (character.isValid())
        character.invokeMethod("enableTutorialMode", {true});
}

void MenuTutorial::ClearHighlights()
{
    for (const HighlightCharacter& highlight : m_highlights)
        if (highlight.character.isValid())
            highlight.character.invokeMethod("enableTutorialMode", {false});
    m_highlights.clear();

    if (m_customHighlightMovie != 0)
    {
        // The object is looked up again by its path, as no handle to it is kept.
        hud::FindInMovie(m_customHighlightMovie, m_customHighlightPath.c_str())
            .invokeMethod("ReSetTutorialHighlightedObject");
        m_customHighlightMovie = 0;
        m_customHighlightPath.clear();
    }
}

// This highlight is drawn by the movie itself and does not enter m_highlights, so it neither
// restricts touches nor gets drawn above the menus. Movie and path are remembered for
// ClearHighlights to undo it.
void MenuTutorial::SetTutorialHighlightedObject(int movieIndex, const std::string& path, int id)
{
    if (!hud::IsMovieLoaded(movieIndex))
        return;
    hud::FindInMovie(movieIndex, path.c_str()).invokeMethod("SetTutorialHighlightedObject", {swfplayer::ASValue(id)});
    m_customHighlightMovie = movieIndex;
    m_customHighlightPath = path;
}

// Hides the objects from the normal drawing of the movies, so that PostRender's drawing is the
// only one.
void MenuTutorial::PreRender()
{
    for (const HighlightCharacter& highlight : m_highlights)
        if (swfplayer::Character* character = highlight.character.getCharacter())
            character->setVisible(false);
}

void MenuTutorial::PostRender()
{
    for (const HighlightCharacter& highlight : m_highlights)
    {
        if (swfplayer::Character* character = highlight.character.getCharacter())
            hud::DrawAboveMenus(highlight.movieIndex, *character);
    }
}

int MenuTutorial::FilterTouch(int type, int x, int y) const
{
    // Only presses are filtered. Moves and releases pass, so a control that has taken a press
    // still receives its release.
    if (m_activeStep == kNoStep || m_highlights.empty() || type != TouchPress)
        return 1;

    const float scale = hud::GetFlashScaleCoefficient();
    const int width = hud::GetScreenWidth();
    int movieX = 0;
    int movieY = 0;
    if (scale == 1.0f)
    {
        // Both axes are scaled by the width, which keeps the proportions: on a screen 2048 wide,
        // (1000, 600) becomes (500, 300).
        movieX = static_cast<int>(static_cast<float>(x) * kMovieWidth / static_cast<float>(width));
        movieY = static_cast<int>(static_cast<float>(y) * kMovieWidth / static_cast<float>(width));
    }
    else
    {
        // The 1024-wide movie is centred across the screen.
        movieX = static_cast<int>(static_cast<int>(static_cast<float>(x) / scale) +
                                  (kMovieWidth * scale - static_cast<float>(width)) / (2.0f * scale));
        movieY = static_cast<int>(static_cast<float>(y) / scale);
    }

    // One matching zone is enough; a press outside all of them is swallowed.
    for (const HighlightCharacter& highlight : m_highlights)
        if (IsInsideBounds(highlight.hitZone, movieX, movieY))
            return 1;
    return 0;
}
