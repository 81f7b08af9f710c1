/*
 * Drives the hint movie from the race phase, the pause state and the profile's seen flags.
 * LoadMovie decides whether the movie is active, OnLoaded arms hints for the phase just entered,
 * and update then shows them, with the control-scheme tutorial ahead of the line hint and the
 * race-mode hint last. One flag, m_hintArmed, serves both movie hints and keeps each from being
 * invoked again on every update.
 */
#include "Menus/Race/RaceTutorial.h"

#include "Menus/Race/MenuHUD.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"

namespace
{

PlayerProfile::SettingsData& Settings()
{
    return GetCurrentProfile().settings;
}

/// The race type's flag of a seen race-mode hint; null for a type outside 0-5, which has none.
bool* RaceModeHintSeen()
{
    const int type = hud::GetRaceType();
    if (type < 0 || type >= kRaceTypeCount)
        return nullptr;
    return &Settings().raceTuts[static_cast<size_t>(type)];
}

bool IsTutorialRacePassed()
{
    return Settings().TutPwnd;
}

bool IsScenePaused()
{
    return hud::IsScenePaused();
}

}  // namespace

RaceTutorial::RaceTutorial(const MenuMovieDesc& row) : BaseMenu<RaceTutorial>(row) {}

RaceTutorial::~RaceTutorial() = default;

void RaceTutorial::LoadMovie()
{
    BaseMenu<RaceTutorial>::LoadMovie();
    const bool* seen = RaceModeHintSeen();
    if ((seen && !*seen) || !IsTutorialRacePassed())
        Activate();
    // OnLoaded sets this again when the racing phase begins with the tutorial race not yet passed.
    m_tutorialRaceMode = false;
}

void RaceTutorial::OnLoaded()
{
    bool* seen = RaceModeHintSeen();
    switch (hud::GetCurrentRacePhase())
    {
    case hud::kPhaseRaceIntro:
        if (seen && !*seen)
            m_hintArmed = true;
        // This assignment also clears a pending request once the tutorial race is passed.
        s_controlSchemeHintRequested = !IsTutorialRacePassed();
        break;
    case hud::kPhaseRaceRestart:
        if (seen && !*seen)
        {
            // The race-mode hint counts as seen only here, not when it is shown, so a race left
            // before this phase shows it again.
            getRootHandle().invokeMethod("HideRaceModeHint");
            *seen = true;
        }
        break;
    case hud::kPhaseRacing:
        if (!IsTutorialRacePassed())
        {
            m_tutorialRaceMode = true;
            m_hintMayBeVisible = true;
            m_hintArmed = true;
        }
        break;
    default: break;
    }
}

void RaceTutorial::update(int dtMs, bool passOn)
{
    BaseMenu<RaceTutorial>::update(dtMs, passOn);

    // While this tutorial is pending or counting down, the return below holds back the line hint.
    // A pause stops the countdown too, because it returns before any time is taken off.
    if ((s_controlSchemeHintRequested || m_controlHintTimeLeft >= 1) && m_tutorialRaceMode)
    {
        if (IsScenePaused())
            return;
        if (s_controlSchemeHintRequested)
        {
            s_controlSchemeHintRequested = false;
            m_controlHintTimeLeft = kControlHintTimeMs;
            MenuHUD::SetControlSchemeTutorialVisible(1);
        }
        if (m_controlHintTimeLeft >= 1)
        {
            m_controlHintTimeLeft -= dtMs;
            if (m_controlHintTimeLeft <= 0)
                MenuHUD::SetControlSchemeTutorialVisible(0);
        }
        return;
    }

    if (!IsTutorialRacePassed() && m_tutorialRaceMode)
    {
        UpdateLineHint(dtMs);
        return;
    }

    const bool* seen = RaceModeHintSeen();
    // Reached in the intro even when the tutorial race is not passed, since m_tutorialRaceMode is
    // still false then.
    if (seen && !*seen && m_hintArmed)
    {
        getRootHandle().invokeMethod("ShowRaceModeHint", {swfplayer::ASValue(hud::GetRaceType())});
        m_hintArmed = false;
    }
}

void RaceTutorial::UpdateLineHint(int dtMs)
{
    if (IsScenePaused())
    {
        if (m_hintMayBeVisible)
        {
            getRootHandle().invokeMethod("HideHint");
            m_hintMayBeVisible = false;
            // Phase and time left are kept through the pause, so re-arming lets the Running step
            // show the hint again after it.
            m_hintArmed = true;
        }
        return;
    }

    m_hintMayBeVisible = true;
    switch (m_lineHintPhase)
    {
    case LineHintPhase::NotStarted:
        m_hintArmed = true;
        m_lineHintPhase = LineHintPhase::Running;
        m_lineHintTimeLeft = kLineHintTimeMs;
        break;
    case LineHintPhase::Running:
        if (m_lineHintTimeLeft <= 0)
        {
            getRootHandle().invokeMethod("HideHint");
            m_hintArmed = true;
            m_lineHintPhase = LineHintPhase::Finished;
            break;
        }
        m_lineHintTimeLeft -= dtMs;
        // From 6000 ms, updates of 100 ms leave 5200 after eight steps, which is still too early;
        // the ninth leaves 5100 and shows the hint.
        if (m_lineHintTimeLeft <= kLineHintShowAtMs && m_hintArmed)
        {
            getRootHandle().invokeMethod("ShowLineHint");
            m_hintArmed = false;
        }
        break;
    case LineHintPhase::Finished: m_hintMayBeVisible = false; break;
    }
}
