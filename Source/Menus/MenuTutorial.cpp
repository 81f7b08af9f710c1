/*
 * Steers a new player through the first menus. Showing a state picks at most one active step from
 * the done flags in the profile, drops the old highlights and locks or unlocks the currency bar;
 * the tooltip then follows from that step. Movies add the objects to press through AddHighlight,
 * and while a step is active presses elsewhere are refused. PreRender and PostRender bracket the
 * movies' own drawing, so that those objects come last. SetStepDone writes progress to the profile
 * and, for some steps, runs the choice again at once.
 */
#include "Menus/MenuTutorial.h"

#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Online/CTrackingManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/display/Character.h"
#include "swfplayer/host/Root.h"
#include "swfplayer/render/RenderHandler.h"

#include <json/value.h>

namespace
{

constexpr auto kTrackingTutorial = static_cast<TRACKING_EVENTS>(51833);
constexpr int kTutorialActionStart = 52244;
constexpr int kTutorialActionEnd = 52245;
constexpr int kLastLockingStep = 10;  ///< up to this step the currency bar's buttons are locked

/// The tracked interactions that the menu tutorial itself starts and ends.
struct Interaction
{
    int progressId;
    size_t marker;  ///< of "TutInter"
};

constexpr Interaction kEnterFirstRace = {120249, 4};
constexpr Interaction kPurchaseBoost = {120250, 5};
constexpr Interaction kBuyMechanic = {120254, 7};
constexpr Interaction kUpgradeCar = {120255, 8};

void Track(const Interaction& interaction, bool start)
{
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
    {
        Json::Value parameters;
        parameters["tutorial_action"] = start ? kTutorialActionStart : kTutorialActionEnd;
        parameters["tutorial_progress"] = interaction.progressId;
        tracking->addEvent(kTrackingTutorial, parameters);
    }
    // The flag is true while the interaction is open, and it is saved at once even when there is
    // no tracking manager to receive the event.
    GetCurrentProfile().online.TutInter[interaction.marker] = start;
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

MenuManager* Manager()
{
    return MenuManager::Instance();
}

void DisableBarButtons(bool disable)
{
    if (MenuManager* manager = Manager())
        manager->CallMovie(kMovieFreemiumBar, "", "disableAllFreemiumBarButtons", {disable});
}

void ShowToolTip(int step, int stateId)
{
    if (MenuManager* manager = Manager())
        manager->CallMovie(kMovieFreemiumBar, "", "ShowTutotialToolTip",
                           {step, GetMenuDesc(static_cast<eMenus>(IsMenuId(stateId) ? stateId : 0)).menuId});
}

void HideToolTip()
{
    if (MenuManager* manager = Manager())
        manager->CallMovie(kMovieFreemiumBar, "", "HideTutotialToolTip");
}

int CurrentStateId()
{
    MenuManager* manager = Manager();
    return manager ? static_cast<int>(manager->GetCurrentMenuId()) : 0;
}

}  // namespace

MenuTutorial& MenuTutorial::GetInstance()
{
    static MenuTutorial* const instance = new MenuTutorial;
    return *instance;
}

bool MenuTutorial::IsStepDone(int step) const
{
    // The range is checked before the cast, since -1 as a size_t would become a huge index.
    return step >= 0 && step < kStepCount && GetCurrentProfile().IsTutorialDone(static_cast<size_t>(step));
}

void MenuTutorial::Show(int stateId)
{
    // Kept for two decisions below: whether step 10 follows directly on step 9, and whether the
    // bar may have to be unlocked.
    const int previous = m_activeStep;
    m_activeStep = -1;
    ClearHighlights();

    // Tests this one step and no later ones: gives the step back while it is undone, otherwise -1
    // for no active step.
    const auto firstUndone = [this](int step) { return IsStepDone(step) ? -1 : step; };
    switch (static_cast<eMenus>(stateId))
    {
    case eMenus::MainMenu101: m_activeStep = firstUndone(1); break;
    case eMenus::MainMenu102: m_activeStep = firstUndone(2); break;
    case eMenus::MainMenu104:
        if (!IsStepDone(4))
        {
            m_activeStep = 4;
            Track(kPurchaseBoost, true);
        }
        else
        {
            // The selected event's type is not known here yet, which counts as no event.
            m_activeStep = IsStepDone(11) ? firstUndone(12) : 11;
        }
        break;
    case eMenus::Bracket113:
        if (!IsStepDone(3))
        {
            m_activeStep = 3;
            Track(kEnterFirstRace, true);
        }
        break;
    case eMenus::Garage201:
        if (!IsStepDone(5))
        {
            m_activeStep = 5;
            // Sent again at each showing until step 5 is done; a branch of Garage203 closes the
            // interaction.
            Track(kUpgradeCar, true);
        }
        break;
    case eMenus::Garage203:
        if (!IsStepDone(6))
            m_activeStep = 6;
        else if (!IsStepDone(10))
        {
            // Step 10 appears only when this state is shown straight after step 9 was active. On
            // another path, such as the first showing after a start, when the previous step is -1,
            // it is marked done unseen and the upgrade interaction is closed.
            if (previous == 9)
                m_activeStep = 10;
            else
            {
                GetCurrentProfile().SetTutorialDone(10, true);
                Track(kUpgradeCar, false);
            }
        }
        break;
    case eMenus::Garage207:
        if (!IsStepDone(7))
        {
            m_activeStep = 7;
            Track(kBuyMechanic, true);
        }
        else if (!IsStepDone(8))
            m_activeStep = 8;
        else if (!IsStepDone(9))
        {
            m_activeStep = 9;
            Track(kBuyMechanic, false);
        }
        else
            m_activeStep = firstUndone(13);
        break;
    default: break;
    }

    // Going from step 4 to 11 unlocks the bar, going from 10 to none does too, and with no step
    // before or now the bar is left alone.
    if (m_activeStep >= 0 && m_activeStep <= kLastLockingStep)
        DisableBarButtons(true);
    else if (previous != -1)
        DisableBarButtons(false);
}

void MenuTutorial::UpdateToolTip(int stateId)
{
    if (m_activeStep == -1)
        HideToolTip();
    else
        ShowToolTip(m_activeStep, stateId);
}

void MenuTutorial::OnFriendsListShown()
{
    if (m_activeStep > kLastLockingStep)
        DisableBarButtons(false);
    ClearHighlights();
    m_activeStep = -1;
    // Step 14 displaces whatever step was active; it belongs to no state, hence the 0 for the
    // tooltip.
    if (!IsStepDone(14))
    {
        m_activeStep = 14;
        ShowToolTip(14, 0);
    }
    else
        HideToolTip();
}

void MenuTutorial::SetStepDone(int step)
{
    if (step < 0 || step >= kStepCount)
        return;
    PlayerProfile& profile = GetCurrentProfile();
    const auto setDone = [&profile](int first, int last) {
        for (int done = first; done <= last; ++done)
            profile.SetTutorialDone(static_cast<size_t>(done), true);
    };
    switch (step)
    {
    case 4:
        // Finishing step 4 also marks 1 to 3, so a player who got here without them is not sent
        // back.
        setDone(1, 4);
        Track(kPurchaseBoost, false);
        break;
    case 7:
    case 10:
    case 13:
        if (IsStepDone(step))
            return;
        // Marked before Show, which reads the flags: finishing 7 in Garage207 makes 8 active, and
        // finishing 10 in Garage203 leaves no step and unlocks the bar.
        setDone(step, step);
        Show(CurrentStateId());
        UpdateToolTip(CurrentStateId());
        break;
    case 8:
        if (IsStepDone(9))
            return;
        // Step 8 is not written to the profile here; just the active step moves on. Completing 9
        // stores 5 to 9 together, so a player who stops between the two meets step 8 again in
        // Garage207.
        m_activeStep = 9;
        UpdateToolTip(CurrentStateId());
        break;
    case 9: setDone(5, 9); break;
    case 14:
        if (IsStepDone(14))
            return;
        setDone(14, 14);
        m_activeStep = -1;
        ClearHighlights();
        HideToolTip();
        break;
    default:
        // Step 15 would also start the platform's game network, which this build has not.
        setDone(step, step);
        break;
    }
}

void MenuTutorial::AddHighlight(int movieIndex, const swfplayer::CharacterHandle& character,
                                const swfplayer::CharacterHandle& hitZone)
{
    m_highlights.emplace_back(movieIndex, character, hitZone.isValid() ? hitZone : character);
    if (character.isValid())
        character.invokeMethod("enableTutorialMode", {true});
}

void MenuTutorial::ClearHighlights()
{
    // The member is emptied before the movies are called, so a call that comes back into this
    // class cannot change the list being walked.
    const std::vector<HighlightCharacter> highlights = std::exchange(m_highlights, {});
    for (const HighlightCharacter& highlight : highlights)
        if (highlight.character.isValid())
            highlight.character.invokeMethod("enableTutorialMode", {false});
    if (m_customHighlightMovie != 0)
    {
        if (MenuManager* manager = Manager())
            manager->CallMovie(m_customHighlightMovie, m_customHighlightPath.c_str(), "ReSetTutorialHighlightedObject");
        m_customHighlightMovie = 0;
        m_customHighlightPath.clear();
    }
}

void MenuTutorial::SetTutorialHighlightedObject(int movieIndex, const std::string& path, int id)
{
    MenuManager* manager = Manager();
    if (!manager || !manager->IsMovieLoaded(movieIndex))
        return;
    manager->CallMovie(movieIndex, path.c_str(), "SetTutorialHighlightedObject", {id});
    // Remembered so that the next ClearHighlights can send the matching reset to the same object.
    m_customHighlightMovie = movieIndex;
    m_customHighlightPath = path;
}

void MenuTutorial::PreRender()
{
    for (const HighlightCharacter& highlight : m_highlights)
        if (swfplayer::Character* character = highlight.character.getCharacter())
            character->setVisible(false);
}

void MenuTutorial::PostRender()
{
    MenuManager* manager = Manager();
    if (!manager)
        return;
    for (const HighlightCharacter& highlight : m_highlights)
    {
        MenuMovie* movie = manager->GetMovie(highlight.movieIndex);
        swfplayer::Root* root = movie ? movie->getRoot() : nullptr;
        swfplayer::Character* character = highlight.character.getCharacter();
        if (!root || !character)
            continue;
        root->beginDisplay();
        character->setVisible(true);
        character->display();
        swfplayer::RenderHandler::flush();
    }
}

int MenuTutorial::FilterTouch(int type, int x, int y) const
{
    if (m_activeStep == -1 || m_highlights.empty() || type != 0)
        return 1;
    const double scale = MenuManager::GetFlashScaleCoefficient();
    const double width = MenuManager::GetScreenWidth();
    if (width <= 0)
        return 1;
    float movieX = 0.0f;
    float movieY = 0.0f;
    // At scale 1 the 1024 movie units span the screen's width, and y uses the same factor: on a
    // screen 2048 wide, 1000 becomes 500.
    if (scale == 1.0)
    {
        movieX = static_cast<float>(static_cast<int>(x * 1024.0 / width));
        movieY = static_cast<float>(static_cast<int>(y * 1024.0 / width));
    }
    else
    {
        // The movie is centred, and the second term adds the part of it left of the screen. With
        // scale 2 and width 1920 that is 128 / 4 = 32, so x = 960 becomes 480 + 32 = 512, the
        // middle of 1024.
        movieX = static_cast<float>(
            static_cast<int>(static_cast<int>(x / scale) + (1024.0 * scale - width) / (2.0 * scale)));
        movieY = static_cast<float>(static_cast<int>(y / scale));
    }
    for (const HighlightCharacter& highlight : m_highlights)
    {
        swfplayer::Character* zone = highlight.hitZone.getCharacter();
        if (!zone)
            continue;
        const swfplayer::Rect bound = zone->getWorldBound();
        if (movieX >= bound.xMin && movieX <= bound.xMax && movieY >= bound.yMin && movieY <= bound.yMax)
            return 1;
    }
    return 0;
}
