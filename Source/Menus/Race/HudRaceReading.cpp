#include "App/Game.h"
#include "Data/TrackList.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarControls.h"
#include "Scenes/TrackScene.h"
#include "States/Race/RaceOverlay.h"
#include "States/Race/SubStateRacing.h"
#include "States/StateMachine.h"

namespace hud
{

namespace
{

RaceCarBase* RacerAt(RacerBase* racer)
{
    return dynamic_cast<RaceCarBase*>(racer);
}

bool IsCockpitView(const RaceCarBase& /*car*/)
{
    return false;
}

bool IsFacingRightWay(const RaceCarBase& car)
{
    return car.IsHeadingOk();
}

std::string AvatarOf(const RaceCarBase& /*car*/)
{
    return {};
}

int TrackLapFlag()
{
    const TrackList& tracks = GetTrackList();
    if (tracks.empty() || g_game->m_trackIndex < 0)
        return 1;
    const int id = GetTrackIdAt(tracks, g_game->m_trackIndex);
    return FindTrack(tracks, id).m_hasStartLine;
}

void ReadRival(HudRaceView& view, const RaceCarBase& player)
{
    const RaceCarBase* rival = RacerAt(g_game->GetRacerByRank(view.place + 1));
    if (!rival)
        return;
    view.rival.found = true;
    view.rival.fromRival = player.GetPosition() - rival->GetPosition();
    view.rival.gap = rival->GetGapToPlayer();
}

void ReadGaps(HudRaceView& view)
{
    for (int place = 1; place <= std::min(view.activeRacerCount, kMaxRacers); ++place)
        if (const RaceCarBase* racer = RacerAt(g_game->GetRacerByRank(place)))
            view.gapByPlace[place] = racer->GetGapToPlayer();
    if (const RaceCarBase* opponent = RacerAt(g_game->GetRacer(1)))
        view.opponentGap = opponent->GetGapToPlayer();
}

HudRaceView::HillRacer HillEntry(const RaceCarBase& racer)
{
    return {.racer = &racer, .score = static_cast<int>(racer.GetPositionScore()), .avatar = AvatarOf(racer)};
}

void ReadHillRanking(HudRaceView& view, const RaceCarBase& player)
{
    for (int line = 0; line < 3; ++line)
        if (const RaceCarBase* racer = RacerAt(g_game->GetRacerByRank(line + 1)))
            view.hillLeaders[line] = HillEntry(*racer);
    view.hillPlayer = HillEntry(player);
    view.hillPlayerRank = player.GetPlace();
}

}  // namespace

bool IsProChallengeRace()
{
    // The challenge being raced says whether it is a race without aids; offline no challenge race is active.
    return false;
}

void RequestCameraChange()
{
    if (auto* racing = static_cast<SubStateRacing*>(g_subStates[static_cast<size_t>(SubStateIndex::Racing)]))
        racing->RequestCameraChange();
}

void SetLookBack(bool held)
{
    if (auto* racing = static_cast<SubStateRacing*>(g_subStates[static_cast<size_t>(SubStateIndex::Racing)]))
        racing->SetLookBack(held);
}

void SetOpponentNameplatesVisible(bool /*visible*/) {}

RaceCarBase* FindLocalRacer()
{
    return g_game ? RacerAt(g_game->GetRacer(-1)) : nullptr;
}

DrivingAids ReadDrivingAids(const RaceCarBase* car)
{
    const CarControls* controls = car ? car->GetControls() : nullptr;
    if (!controls)
        return {};
    return {.braking = static_cast<float>(controls->GetSettings().brakingAssist),
            .steering = static_cast<float>(controls->GetSettings().steeringAssist)};
}

void SetRaceOverlayMode(int mode)
{
    g_game->GetRaceOverlay().SetMode(mode);
}

HudRaceView GatherHudRaceView()
{
    HudRaceView view;
    view.raceRunning = g_game->GetCurrentStateId() == ToInt(eMenus::Racing) && !g_game->GetStateMachine().HasPending();
    view.raceType = g_game->GetRaceType();
    view.imperial = GetCurrentProfile().GetUnits() == 1;
    view.countdown = g_game->m_countdownActive;
    view.activeRacerCount = g_game->GetActiveRacerCount();
    view.racerCount = view.activeRacerCount - g_game->m_hudRacerAdjust;
    view.lapCount = g_game->GetLapCount();
    view.trackLapFlag = TrackLapFlag();
    view.referenceTime1Ms = g_game->m_targetTimes[0];
    view.referenceTime3Ms = g_game->m_targetTimes[2];

    RaceCarBase* player = FindLocalRacer();
    if (!player)
        return view;
    view.cockpitView = IsCockpitView(*player);
    view.speedKmh = player->GetForwardSpeedKmh();
    view.forward = player->GetForward();
    view.lateral = player->LocalToWorld({1.0f, 0.0f, 0.0f});
    view.place = player->GetPlace();
    view.lap = player->GetLap();
    view.highestLap = player->GetLogicState().lastCompletedLap;
    view.raceTimeMs = player->GetRaceTime();
    view.lapTimeMs = player->GetLapTime();
    view.bestLapMs = player->GetBestLapTime();
    view.rightWay = IsFacingRightWay(*player);
    view.gear = player->GetGear();
    view.rpm = player->GetRpm();
    view.maxRpm = static_cast<float>(player->GetModel().redlineRpm);
    const DrivingAids aids = ReadDrivingAids(player);
    view.brakingAid = aids.braking;
    view.steeringAid = aids.steering;

    ReadRival(view, *player);
    ReadGaps(view);
    if (view.raceType == static_cast<int>(RaceType::Overtake))
        view.overtakeTimeBonus = player->TakeOvertakeTimeBonus();
    if (view.raceType == static_cast<int>(RaceType::KingOfTheHill))
        ReadHillRanking(view, *player);
    return view;
}

}  // namespace hud

// The menu manager and the currency bar

namespace hud
{

MenuMovie* FindLoadedMovie(int /*movieIndex*/)
{
    return nullptr;
}

bool IsMovieLoaded(int movieIndex)
{
    return FindLoadedMovie(movieIndex) != nullptr;
}

swfplayer::CharacterHandle FindInMovie(int /*movieIndex*/, const char* /*path*/)
{
    return {};
}

void DrawAboveMenus(int /*movieIndex*/, swfplayer::Character& /*character*/) {}

void DisableFreemiumBarButtons(bool /*disabled*/) {}

void ShowFreemiumToolTip(int /*step*/, int /*stateId*/) {}

void HideFreemiumToolTip() {}

float GetFlashScaleCoefficient()
{
    return 1.0f;
}

int GetScreenWidth()
{
    return 1024;
}

void StartGameCenter() {}

// The race-end menu

namespace
{

TrackScene* CurrentTrackScene()
{
    return g_game ? dynamic_cast<TrackScene*>(g_game->GetCurrentScene()) : nullptr;
}

int s_playerProfileMode = 0;

}  // namespace

std::vector<MenuReward::RankingEntry> CollectRankingRows(bool kingOfTheHill)
{
    std::vector<MenuReward::RankingEntry> rows;
    const int count = g_game ? g_game->GetRacerCount() : 0;
    for (int index = 0; index < count; ++index)
    {
        const RaceCarBase* racer = RacerAt(g_game->GetRacer(index));
        if (!racer)
            continue;
        const CComponentCarInfo& car = racer->GetTemplate();
        MenuReward::RankingEntry& row = rows.emplace_back();
        row.raceCarIndex = index;
        row.carId = racer->GetCarId();
        row.isPlayer = racer->IsPlayer();
        row.place = racer->GetPlace();
        row.brandText = car.m_brandTextId;
        row.modelText = car.m_modelTextId;
        row.carTier = car.m_tier;
        row.finishTimeMs = racer->GetFinishTime();
        row.bestLapMs = racer->GetBestLapTime();
        row.points = kingOfTheHill ? static_cast<int>(racer->GetPositionScore()) : racer->GetPlacementPoints();
        row.racer = racer;
    }
    return rows;
}

std::array<int, 4> UpgradeStagesOf(const RaceCarBase& racer)
{
    const auto& stages = racer.GetSetup().upgrades.upgrades;
    return {stages[0], stages[1], stages[2], stages[3]};
}

bool IsChallengeRace()
{
    const TrackScene* scene = CurrentTrackScene();
    return scene && scene->IsChallengeRace();
}

void EndRewind() {}

void RefreshPlayerCarSetup()
{
    if (TrackScene* scene = CurrentTrackScene())
        scene->RefreshPlayerCarStats();
}

void StartReplayPaused()
{
    g_game->ChangeState(eMenus::Replay507, 1);
}

void PauseReplay() {}

void PlayReplay(float /*speed*/) {}

void PostRaceResult(int /*rewardType*/, int /*positionText*/) {}

void SetPlayerProfileMode(int mode)
{
    s_playerProfileMode = mode;
}

int GetPlayerProfileMode()
{
    return s_playerProfileMode;
}

void ViewRacerProfile(int /*racerIndex*/) {}

}  // namespace hud
