/*
 * Runs a race frame by frame and settles its result. `Update` asks `CheckRaceEnd` until the race
 * is over, then either opens the pause menu on an interruption or advances the game and the sounds
 * by the scaled time. `CheckRaceEnd` gathers the cars, the laps and the target times into a
 * snapshot for `EvaluateRaceEnd`, and `EndRace` acts on the verdict with the reward, the change of
 * state and the profile's counts. `m_raceOver` keeps a settled race from being judged again.
 */
#include "States/Race/GS_Race.h"

#include "App/GameApp.h"
#include "Data/DataBase.h"
#include "Data/Templates.h"
#include "Menus/Race/MenuHUD.h"
#include "Online/CTrackingManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarInput.h"
#include "Sound/SoundManager.h"
#include "States/Race/RaceFlowCars.h"
#include "States/Race/RaceOverlay.h"
#include "States/StateMachine.h"
#include "dravo/input/InputManager.h"

#include <json/value.h>

#include <algorithm>

namespace
{

/// The tutorial's tracking event after each of a profile's first two races.
constexpr int kTutorialTrackingEvent = 51833;
constexpr int kTutorialAction = 52244;
constexpr int kTutorialProgressFirst = 120246;
constexpr int kTutorialProgressSecond = 120253;
/// The race reward that a one-on-one won by holding the lead pays.
constexpr int kOneOnOneLeadReward = 7;

/// The tilt steering reads the device's attitude, which arrives only while its sensor is on.
void EnableMotionSensors()
{
    if (g_application)
        g_application->GetInputManager().EnableDeviceMotion(true, 0.0f);
}

int SensitivityCap()
{
    // The setting is stored as a double; the cast drops its fraction.
    return static_cast<int>(DataBase::GetInstance().ReadDouble(eDBLabel::Sensitivity));
}

void SendTutorialProgress(int progress)
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["tutorial_action"] = kTutorialAction;
    parameters["tutorial_progress"] = progress;
    tracking->addEvent(static_cast<TRACKING_EVENTS>(kTutorialTrackingEvent), parameters);
}

}  // namespace

void GS_Race::OnPush()
{
    // An index of -1 is replaced first, because the overlay is loaded by it.
    if (g_game->m_trackIndex == -1)
        g_game->m_trackIndex = 0;
    g_game->GetRaceOverlay().Load(g_game->m_trackIndex);
    if (g_application)
        g_application->SetAppFlag(true);
    EnableMotionSensors();

    Reset();
    m_raceOver = false;
    m_gapTimer = kOneOnOneLeadMs;

    GetCurrentProfile().online.TrSch = false;
    CapControlSensitivity();
}

void GS_Race::OnEnter(int how)
{
    BaseState::OnEnter(how);
    // The gap timer is left as it was, unlike in `OnPush`, so a lead held before the pause is not
    // counted from the start again.
    if (how == 1)
    {
        m_raceOver = false;
        if (g_application)
            g_application->SetAppFlag(true);
    }
}

void GS_Race::Update(int dtMs)
{
    // The end rules get the frame time as it came in, not the scaled one that the rest of the
    // frame uses.
    if (!m_raceOver)
        m_raceOver = CheckRaceEnd(dtMs);

    if (g_application && g_application->IsRaceInterrupted())
    {
        // The request is cleared before the menu opens, and the frame ends without advancing the
        // race or the sounds.
        g_application->SetRaceInterrupted(false);
        MenuHUD::OpenIGM();
        return;
    }

    const float timeScale = g_game->GetTimeScale();
    // At a time scale of 0.25 a frame of 33 ms becomes 8 ms: the fraction is dropped.
    const int scaledDt = static_cast<int>(static_cast<float>(dtMs) * timeScale);
    UpdateCommon(scaledDt);

    SoundManager& sound = SoundManager::GetInstance();
    sound.SetPitchAll(timeScale);
    sound.Update(scaledDt);

    RaceCarBase* player = raceflow::GetPlayer();
    if (player && player->GetControlType() != eControlType::Controller)
        g_game->GetAchievementsManager().Update();

    if (m_raceOver)
        return;
    if (g_game->GetCurrentStateId() == ToInt(eMenus::Racing))
    {
        PlayerProfile& profile = GetCurrentProfile();
        // A scheme number outside 0 to 3 is pulled to the nearer end, so that -1 counts for slot 0
        // instead of reaching in front of the array.
        const size_t scheme = static_cast<size_t>(std::clamp(profile.online.CurSch, 0, 3));
        profile.online.SpentSch[scheme] += scaledDt;
        // The flag asks for one new cap and is then cleared, which spares a read of the settings
        // in every frame.
        if (profile.online.ChngSens)
        {
            CapControlSensitivity();
            profile.online.ChngSens = false;
        }
    }
}

void GS_Race::OnExit(bool fullExit)
{
    g_game->GetRaceOverlay().Unload();
    // A race left in slow motion would otherwise hand its scale on; the replay, for one,
    // multiplies its frame time by it.
    g_game->ResetTimeScale();
    if (g_application)
        g_application->SetAppFlag(false);
    BaseState::OnExit(fullExit);
    EnableMotionSensors();
}

void GS_Race::LoadScene()
{
    BaseState::LoadScene();
    m_scene = g_game->GetCurrentScene();
}

void GS_Race::CapControlSensitivity()
{
    PlayerProfile& profile = GetCurrentProfile();
    const size_t scheme = static_cast<size_t>(std::clamp(profile.online.CurSch, 0, 3));
    // The stored value is only ever lowered: with a cap of 50, 80 becomes 50 and 30 stays.
    profile.online.MaxSch[scheme] = std::min(profile.online.MaxSch[scheme], SensitivityCap());
}

bool GS_Race::CheckRaceEnd(int dtMs)
{
    if (g_game->m_countdownActive)
        return false;
    RaceCarBase* player = raceflow::GetPlayer();
    TrackScene* scene = raceflow::GetTrackScene();
    if (!player)
        return false;

    std::vector<RaceCarBase*> racers;
    raceflow::ForEachCar([&](RaceCarBase& car, int) { racers.push_back(&car); });
    std::array<uint32_t, 3> targets{};
    // Negative times become 0, since -1 cast to unsigned would be a target of 4294967295 ms. The
    // result has room for three, so `m_targetTimes` may hold no more.
    std::ranges::transform(g_game->m_targetTimes, targets.begin(),
                           [](int32_t ms) { return static_cast<uint32_t>(std::max(ms, 0)); });
    const RaceEndSnapshot race =
        RaceEndSnapshot::Take(static_cast<RaceType>(g_game->GetRaceType()), g_game->GetLapCount(), targets, *player,
                              racers, scene ? scene->GetPlayerRank() : -1);
    const RaceEndVerdict verdict = EvaluateRaceEnd(race, m_gapTimer, dtMs);
    // Written before the test for the end, so it also changes while the race goes on.
    g_raceWon = verdict.won;
    if (!verdict.over)
        return false;
    EndRace(verdict);
    return true;
}

void GS_Race::EndRace(const RaceEndVerdict& verdict)
{
    // `CheckRaceEnd` has already returned on a null player, which is why the pointer is used below
    // without a test.
    RaceCarBase* player = raceflow::GetPlayer();
    if (verdict.earnedGapReward)
        GetCurrentProfile().AddCurrency(g_game->GetAchievementsManager().FindRaceReward(kOneOnOneLeadReward).m_coins, 0,
                                        false, true);
    player->MarkFinished();
    g_game->ChangeState(eMenus::RaceEnd, 1);
    g_game->m_finalPlace = verdict.place;

    MenuHUD::HideControls();
    MenuHUD::HideInfo();
    CountRaceForTutorial();
    PlayerProfile& profile = GetCurrentProfile();
    // Only a win with `OnePassed` set gets here. `RateRace` becomes true while `BtnClicks` is
    // below 1, and takes the value of `FivePassed` from then on.
    if (verdict.won && profile.rate.OnePassed)
        profile.rate.RateRace = profile.rate.BtnClicks < 1 ? true : profile.rate.FivePassed;
}

void GS_Race::CountRaceForTutorial()
{
    PlayerProfile& profile = GetCurrentProfile();
    if (profile.stats.Races == 0 || profile.stats.Races == 1)
    {
        // Taken before the count goes up: 0 races sends the first progress value and sets entry 1,
        // 1 race sends the second and sets entry 6. Later races only raise the count.
        const bool first = profile.stats.Races == 0;
        SendTutorialProgress(first ? kTutorialProgressFirst : kTutorialProgressSecond);
        profile.online.TutInter[first ? 1 : 6] = true;
        g_game->GetProfileSaveManager().SaveCurrentProfile(true);
    }
    ++profile.stats.Races;
}
