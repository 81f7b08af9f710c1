/*
 * Reads the race into plain values for the menus and passes the menus' requests on to the game.
 * GatherHudRaceView fills one HudRaceView: game-wide values first, then the player's car, then the
 * rival and the gaps, which rely on the place and racer count stored before them. ReadHudRaceView
 * stands in front of it and chooses between an installed reader and the live game. The functions
 * after these collect ranking rows, rewards and race-end facts, or forward a single command. They
 * look up the game, scene or manager afresh on each call, so they keep no state between races.
 */
#include "App/Game.h"
#include "Data/TrackList.h"
#include "Menus/Race/RaceMenuLinks.h"
#include "Online/CChallenge.h"
#include "Online/CChallengeManager.h"
#include "Online/CSocialManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Control/CarControls.h"
#include "Race/Replay/ReplayManager.h"
#include "Race/Rewind/RewindManager.h"
#include "Render/Car/RaceCar.h"
#include "Render/Nameplates/NameplatesManager.h"
#include "Scenes/TrackScene.h"
#include "States/Race/RaceOverlay.h"
#include "States/Race/SubStateRacing.h"
#include "States/StateMachine.h"

namespace hud
{

namespace
{

// A null racer passes through the cast as null, so callers can hand over a lookup's result
// directly and need only one test for both "no racer" and "wrong type".
RaceCarBase* RacerAt(RacerBase* racer)
{
    return dynamic_cast<RaceCarBase*>(racer);
}

// Only a RaceCar has camera views; for any other kind of racer the answer is false.
bool IsCockpitView(const RaceCarBase& car)
{
    const auto* visible = dynamic_cast<const RaceCar*>(&car);
    return visible && visible->IsCockpitViewActive();
}

bool IsFacingRightWay(const RaceCarBase& car)
{
    return car.IsHeadingOk();
}

/// The picture that the race set-up gave the racer.
std::string AvatarOf(const RaceCarBase& car)
{
    // GetDisplayName is what delivers the picture here; the racer's readable name comes from
    // GetRacerName, as CollectRankingRows shows.
    const auto* visible = dynamic_cast<const RaceCar*>(&car);
    return visible ? visible->GetDisplayName() : std::string();
}

int TrackLapFlag()
{
    const TrackList& tracks = GetTrackList();
    // With no track list or no chosen track the flag is 1, the value with which the HUD shows the
    // real lap number.
    if (tracks.empty() || g_game->m_trackIndex < 0)
        return 1;
    const int id = GetTrackIdAt(tracks, g_game->m_trackIndex);
    return FindTrack(tracks, id).m_hasStartLine;
}

void ReadRival(HudRaceView& view, const RaceCarBase& player)
{
    // Needs `view.place` to be filled already. For the last car there is usually no racer at the
    // next place, and the rival then keeps its defaults with `found` false.
    const RaceCarBase* rival = RacerAt(g_game->GetRacerByRank(view.place + 1));
    if (!rival)
        return;
    view.rival.found = true;
    view.rival.fromRival = player.GetPosition() - rival->GetPosition();
    view.rival.gap = rival->GetGapToPlayer();
}

void ReadGaps(HudRaceView& view)
{
    // Places count from 1, so slot 0 of the array stays empty. The limit of kMaxRacers keeps the
    // index inside the array, which has one slot more than that.
    for (int place = 1; place <= std::min(view.activeRacerCount, kMaxRacers); ++place)
        if (const RaceCarBase* racer = RacerAt(g_game->GetRacerByRank(place)))
            view.gapByPlace[place] = racer->GetGapToPlayer();
    // This lookup goes by the racer's index in the scene and not by rank, so it follows the same
    // opponent whoever leads.
    if (const RaceCarBase* opponent = RacerAt(g_game->GetRacer(1)))
        view.opponentGap = opponent->GetGapToPlayer();
}

HudRaceView::HillRacer HillEntry(const RaceCarBase& racer)
{
    // Truncation matters to the HUD: a score of 0.9 becomes 0, and the HUD hides a line whose
    // score is below 1.
    return {.racer = &racer, .score = static_cast<int>(racer.GetPositionScore()), .avatar = AvatarOf(racer)};
}

void ReadHillRanking(HudRaceView& view, const RaceCarBase& player)
{
    const auto* scene = dynamic_cast<const TrackScene*>(g_game->GetCurrentScene());
    if (!scene)
        return;
    // The scene's rank index starts at 0 for the leader, while the player's rank read below starts
    // at 1.
    for (unsigned line = 0; line < 3; ++line)
        if (const RaceCar* racer = scene->GetRacerAtRankIndex(line))
            view.hillLeaders[line] = HillEntry(*racer);
    view.hillPlayer = HillEntry(player);
    view.hillPlayerRank = scene->GetPlayerRank();
}

}  // namespace

bool IsProChallengeRace()
{
    const CChallengeManager& challenges = CChallengeManager::GetInstance();
    if (!challenges.isChallengeRaceActive())
        return false;
    // The shared pointer is held for the whole test, so the challenge cannot go away between the
    // null check and the read of its flag.
    const boost::shared_ptr<CChallenge> challenge = challenges.getCurrentChallenge();
    return challenge && challenge->isPro;
}

void RequestCameraChange()
{
    // The static_cast checks nothing at run time: the slot at SubStateIndex::Racing must hold
    // either null or a SubStateRacing.
    if (auto* racing = static_cast<SubStateRacing*>(g_subStates[static_cast<size_t>(SubStateIndex::Racing)]))
        racing->RequestCameraChange();
}

void SetLookBack(bool held)
{
    if (auto* racing = static_cast<SubStateRacing*>(g_subStates[static_cast<size_t>(SubStateIndex::Racing)]))
        racing->SetLookBack(held);
}

void SetOpponentNameplatesVisible(bool visible)
{
    if (const boost::intrusive_ptr<NameplateNode> plate = NameplatesManager::GetInstance().GetOpponentPlateNode())
        plate->setVisible(visible);
}

RaceCarBase* FindLocalRacer()
{
    // Index -1 asks the game for the local player's car; real indices start at 0.
    return g_game ? RacerAt(g_game->GetRacer(-1)) : nullptr;
}

DrivingAids ReadDrivingAids(const RaceCarBase* car)
{
    // Without a car or its controls a default DrivingAids comes back, so callers need no test of
    // their own.
    const CarControls* controls = car ? car->GetControls() : nullptr;
    if (!controls)
        return {};
    return {.braking = static_cast<float>(controls->GetSettings().brakingAssist),
            .steering = static_cast<float>(controls->GetSettings().steeringAssist)};
}

void SetRaceOverlayMode(int mode)
{
    if (g_game)
        g_game->GetRaceOverlay().SetMode(mode);
}

namespace
{

std::function<HudRaceView()> g_hudRaceReader;

}  // namespace

void InstallHudRaceReader(std::function<HudRaceView()> reader)
{
    // Replaces any reader installed before. An empty function brings back the reading from the
    // game, as ReadHudRaceView tests for it on each call.
    g_hudRaceReader = std::move(reader);
}

std::optional<HudRaceView> ReadHudRaceView()
{
    // The installed reader is asked before g_game is looked at, so it can feed the HUD even when
    // there is no game.
    if (g_hudRaceReader)
        return g_hudRaceReader();
    if (!g_game)
        return std::nullopt;
    return GatherHudRaceView();
}

HudRaceView GatherHudRaceView()
{
    // g_game must not be null here; ReadHudRaceView checks that before it calls.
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
    view.referenceTime2Ms = g_game->m_targetTimes[1];
    view.referenceTime3Ms = g_game->m_targetTimes[2];

    RaceCarBase* player = FindLocalRacer();
    // Without a player's car the view keeps its defaults for everything below, such as place 1 and
    // lap 0, together with the game-wide values read above.
    if (!player)
        return view;
    view.cockpitView = IsCockpitView(*player);
    view.speedKmh = player->GetForwardSpeedKmh();
    view.forward = player->GetForward();
    // The car's own x axis turned into world space; SendRival projects the rival's direction onto
    // it to place the marker left or right.
    view.lateral = player->LocalToWorld({1.0f, 0.0f, 0.0f});
    view.place = player->GetPlace();
    view.lap = player->GetLap();
    view.highestLap = player->GetLogicState().lastCompletedLap;
    view.raceTimeMs = player->GetRaceTime();
    view.lapTimeMs = player->GetLapTime();
    // The timers go back with the cars; the race takes its own times back when the rewind ends.
    const RewindManager& rewind = RewindManager::GetInstance();
    view.rewinding = rewind.IsRewinding();
    if (view.rewinding)
    {
        // Times are held at zero or above. With 2500 ms rewound, a race time of 65000 shows as
        // 62500, and a lap time of 1200 shows as 0 because the rewind reaches back past the lap's
        // start.
        view.rewoundMs = std::max(rewind.GetRewoundTime(), 0);
        view.raceTimeMs = std::max(view.raceTimeMs - view.rewoundMs, 0);
        view.lapTimeMs = std::max(view.lapTimeMs - view.rewoundMs, 0);
    }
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
    // Asked for in this race type alone. The HUD treats a value other than 0 as a new bonus and
    // restarts its display time.
    if (view.raceType == static_cast<int>(RaceType::Overtake))
        view.overtakeTimeBonus = player->TakeOvertakeTimeBonus();
    if (view.raceType == static_cast<int>(RaceType::KingOfTheHill))
        ReadHillRanking(view, *player);
    return view;
}

}  // namespace hud

namespace hud
{

// The race-end menu

namespace
{

// Null both without a game and when the current scene is not a track scene.
TrackScene* CurrentTrackScene()
{
    return g_game ? dynamic_cast<TrackScene*>(g_game->GetCurrentScene()) : nullptr;
}

}  // namespace

std::vector<RankingEntry> CollectRankingRows(bool kingOfTheHill)
{
    std::vector<RankingEntry> rows;
    const int count = g_game ? g_game->GetRacerCount() : 0;
    for (int index = 0; index < count; ++index)
    {
        const RaceCarBase* racer = RacerAt(g_game->GetRacer(index));
        // A missing racer gets no row, so a row's position can differ from the racer's index: if
        // index 1 is empty, racer 2 lands in row 1. That is why `raceCarIndex` is stored. The rows
        // follow the index order and are not sorted by place.
        if (!racer)
            continue;
        const CComponentCarInfo& car = racer->GetTemplate();
        RankingEntry& row = rows.emplace_back();
        row.raceCarIndex = index;
        row.carId = racer->GetCarId();
        row.isPlayer = racer->IsPlayer();
        row.place = racer->GetPlace();
        if (const auto* visible = dynamic_cast<const RaceCar*>(racer))
        {
            row.name = visible->GetRacerName();
            row.credential = visible->GetOnlineCredential();
        }
        // The local player's picture comes from the social manager, and stays empty without one;
        // the other racers use the picture given to their cars.
        if (!row.isPlayer)
            row.avatar = AvatarOf(*racer);
        else if (const CSocialManager* social = CSocialManager::FindInstance())
            row.avatar = social->getMyAvatarPath();
        row.brandText = car.m_brandTextId;
        row.modelText = car.m_modelTextId;
        row.carTier = car.m_tier;
        row.finishTimeMs = racer->GetFinishTime();
        row.bestLapMs = racer->GetBestLapTime();
        row.points = kingOfTheHill ? static_cast<int>(racer->GetPositionScore()) : racer->GetPlacementPoints();
        // A plain pointer without ownership, so the rows must not be used after the race's cars
        // are gone.
        row.racer = racer;
    }
    return rows;
}

std::string RacerCredentialAt(int index)
{
    // Negative indices have to be refused here, because GetRacer would take -1 as the local
    // player.
    if (!g_game || index < 0 || index >= g_game->GetRacerCount())
        return {};
    const auto* visible = dynamic_cast<const RaceCar*>(RacerAt(g_game->GetRacer(index)));
    return visible ? visible->GetOnlineCredential() : std::string();
}

std::array<int, 4> UpgradeStagesOf(const RaceCarBase& racer)
{
    std::array<int, 4> stages{};
    // Copies at most four stages. A car with only three, say 2, 1 and 3, gives 2, 1, 3, 0, and a
    // racer that is not a RaceCar gives four zeros.
    if (const auto* visible = dynamic_cast<const RaceCar*>(&racer))
        std::copy_n(visible->GetUpgradeStages().begin(), std::min<size_t>(4, visible->GetUpgradeStages().size()),
                    stages.begin());
    return stages;
}

bool IsChallengeRace()
{
    const TrackScene* scene = CurrentTrackScene();
    return scene && scene->IsChallengeRace();
}

void EndRewind()
{
    RewindManager::GetInstance().EndRewind();
}

void RefreshPlayerCarSetup()
{
    if (TrackScene* scene = CurrentTrackScene())
        scene->RefreshPlayerCarStats();
}

void StartReplayPaused()
{
    // Switched off before the state change, so the setting is already in place when the replay
    // state begins.
    ReplayManager::GetInstance().SetAutoPlay(false);
    if (g_game)
        g_game->ChangeState(eMenus::Replay507, 1);
}

void PauseReplay()
{
    ReplayManager::GetInstance().Pause();
}

void PlayReplay(float speed)
{
    ReplayManager& replay = ReplayManager::GetInstance();
    // The speed is set while the replay still stands, so it resumes at the new speed from the
    // start.
    replay.SetPlaybackSpeed(speed);
    replay.Unpause();
}

void PostRaceResult(int rewardType, int positionText)
{
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->postRaceResult(rewardType, positionText);
}

}  // namespace hud

namespace hud
{

void StartGameCenter()
{
    constexpr int kGameCenter = 1;
    if (CSocialManager* social = CSocialManager::FindInstance())
        InitSocialNetwork(*social, kGameCenter);
}

RaceEndFacts ReadRaceEndFacts()
{
    if (!g_game)
        return {};
    // The car can be missing even though the game exists; best lap and score are then 0 while the
    // game's own facts are still filled in.
    const RaceCarBase* player = FindLocalRacer();
    return {.finishPosition = g_game->m_finalPlace,
            .eventId = g_game->m_raceEventId,
            .dailyRace = g_game->m_dailyRace,
            .raceType = g_game->GetRaceType(),
            .lapCount = g_game->GetLapCount(),
            .medalReward = g_game->m_lastMedalResult,
            .starsMultiplier = g_game->m_starMultiplier,
            .raceWon = g_raceWon,
            .targetTimesMs = g_game->m_targetTimes,
            .bestLapMs = player ? player->GetBestLapTime() : 0,
            .score = player ? static_cast<int>(player->GetPositionScore()) : 0};
}

PlacementReward ReadPlacementReward(int position)
{
    PlacementReward reward;
    if (!g_game)
        return reward;
    reward.xp = g_game->GetPlacementXP(position);
    reward.coins = g_game->GetPlacementCurrency(position);
    // The daily kind and amount are written straight into the reward's fields by this call.
    g_game->GetDailyRaceRewardAmounts(position, reward.dailyKind, reward.dailyAmount);
    return reward;
}

void ResetTimeScale()
{
    if (g_game)
        g_game->ResetTimeScale();
}

int GetRaceType()
{
    // The 0 given without a game lies in the range of real race types, so it cannot be used to
    // find out whether a race exists.
    return g_game ? g_game->GetRaceType() : 0;
}

bool IsScenePaused()
{
    const BaseScene* scene = g_game ? g_game->GetCurrentScene() : nullptr;
    return scene && scene->IsPaused();
}

void SetKeyState(int key, bool down)
{
    if (g_game)
        g_game->SetKeyState(key, down);
}

void OpenPauseMenu()
{
    if (g_game)
        g_game->ChangeState(eMenus::Pause401, 1);
}

}  // namespace hud
