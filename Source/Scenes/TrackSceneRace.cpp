/*
 * Runs the race frame by frame and keeps the scene's own car lists in step with the simulation.
 * Update hands each unpaused frame to UpdateRace, which steps the simulation; the simulation calls
 * back through RaceHooks to copy the ranking, apply the rules of the race type and present the
 * cars. The simulation works with RaceCarBase and the scene with RaceCar, and the two lists are
 * matched by index, so any reordering must treat them alike. Restarting, handing control to the AI
 * and queries about the player build on the same lists.
 */
#include "Scenes/TrackScene.h"

#include "App/Text/StringManager.h"
#include "Data/Templates.h"
#include "GameOptions/GameOptions.h"
#include "Menus/MenuManager.h"
#include "Menus/Race/MenuHUD.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/Collision/TrackCollision.h"
#include "Race/RaceServices.h"
#include "Race/RaceSimulation.h"
#include "Race/Triggers/TriggerManager.h"
#include "Render/Camera/Camera.h"
#include "Render/Car/RaceCar.h"
#include "Render/Weather/WeatherEffects.h"
#include "Scenes/GameSceneManager.h"
#include "Scenes/SceneEnvironment.h"
#include "Scenes/SceneGlobals.h"
#include "Scenes/SceneServices.h"
#include "States/Race/GS_Race.h"
#include "ombrel/scene/nodes/CCameraSceneNode.h"

#include <algorithm>

namespace
{

/// The reward record of a knockout.
constexpr int kEliminationReward = 7;
/// ms that the HUD shows the cars just knocked out.
constexpr int kEliminationDisplayMs = 3000;
/// The state in which the race clock stands still.
constexpr int kFrozenClockStateId = 38;
/// In the cockpit view the flare shows only this far below the top of the picture, as a share of its height.
constexpr float kCockpitFlareLimit = 0.26f;

/// The ranking follows the race in the race states until the race state has decided the race: from then on the places
/// stand as the result gave them, so that a player who is out or beaten is not moved up by being marked finished.
bool IsRankingStateCurrent()
{
    const SceneServices& services = SceneServices::Get();
    if (const auto* race = dynamic_cast<const GS_Race*>(services.GetCurrentState()))
        return !race->IsRaceOver();
    return services.GetCurrentStateName() == "GS_DebriefMP";
}

}  // namespace

/// Lets the scene do its own work inside the simulation's frame.
class TrackScene::RaceHooks : public RaceStepHooks
{
public:
    // Holds a plain reference; UpdateRace makes the object on the stack for a single step, so the
    // scene outlives it.
    explicit RaceHooks(TrackScene& scene) : m_scene(scene) {}

    // Both the shared race flow and the current state must agree that the race is still open.
    bool IsRankingLive() const override { return !m_scene.IsRaceOver() && IsRankingStateCurrent(); }
    void OnRanked(int dtMs) override
    {
        // The copy comes first, because the rules may look up cars through the scene's lists.
        m_scene.CopyRanking();
        m_scene.UpdateRaceTypeRules(dtMs);
    }
    void Present(int dtMs) override
    {
        m_scene.UpdateDrivingLine();
        // The base class is named explicitly; a plain call of Update would enter
        // TrackScene::Update again and step the race without end.
        m_scene.BaseScene::Update(dtMs);
        if (!m_scene.lowEndShaders && m_scene.nightTrack)
            m_scene.UpdateCarLights();
        m_scene.UpdateCarSounds(dtMs);
        m_scene.UpdateSpeedSoundMix(dtMs);
    }

private:
    TrackScene& m_scene;
};

void TrackScene::Update(int dtMs)
{
    if (m_paused)
    {
        // Under the pause menu the race stands still; the free camera looks round it.
        UpdateFreeCamera(dtMs);
        for (RaceCar* car : raceCars)
            car->UpdateVisuals(dtMs);
        // Zero time keeps the scene's animations where they are. The return below also keeps the
        // simulation and the race clock from advancing.
        if (GameSceneManager* scenes = Scenes())
            scenes->animate(0.0f, false);
        return;
    }
    RestorePlayerCamera();
    if (lensFlareEnabled && m_lensEffectsNode)
        m_lensEffectsNode->setVisible(IsLensFlareSeen());
    UpdateRace(static_cast<unsigned>(std::max(dtMs, 0)));
    // Read after the race has been stepped, so that a race which ends in this frame no longer
    // fires triggers.
    const SceneRaceFlow flow = SceneServices::Get().GetRaceFlow();
    if (triggerAgentId >= 0 && !flow.raceEnded && !flow.freeCameraActive)
        TriggerManager::GetInstance().UpdateAgent(triggerAgentId);
}

// Tests first whether the track hides the sun from the camera, then, in the cockpit view only, how
// high the flare stands in the picture. If there is no active camera to project with, the flare
// counts as seen.
bool TrackScene::IsLensFlareSeen() const
{
    const ombrel::core::vector3df camera = GetCameraPoint();
    if (g_trackCollision && g_trackCollision->HasSunSelectors() &&
        !g_trackCollision->TestSunVisibility(camera, m_lensFlarePosition))
        return false;
    const RaceCar* player = raceCars.empty() ? nullptr : raceCars.front();
    if (!player || !player->IsCockpitViewActive())
        return true;
    // From the cockpit, a flare high in the picture would shine through the roof.
    const GameSceneManager* scenes = Scenes();
    const ombrel::scene::CCameraSceneNode* node = scenes ? scenes->getActiveCamera().get() : nullptr;
    if (!node)
        return true;
    const ombrel::core::vector4d<float> clip =
        node->getProjectionMatrix() * node->getViewMatrix() *
        ombrel::core::vector4d<float>(m_lensFlarePosition.X, m_lensFlarePosition.Y, m_lensFlarePosition.Z, 1.0f);
    // Guards the division below.
    if (clip.W == 0.0f)
        return true;
    // Maps the projected height from -1..1 to 0..1, with 1 at the top. A value of 0.6 gives 0.8,
    // which is 0.2 below the top and so hidden; a value of 0 gives 0.5 and is shown.
    const float height = clip.Y / clip.W * 0.5f + 0.5f;
    return 1.0f - height > kCockpitFlareLimit;
}

void TrackScene::UpdateRace(unsigned dtMs)
{
    const int frameMs = static_cast<int>(dtMs);
    // Whole milliseconds for each physics substep: 33 ms over 2 substeps gives 16. With no
    // substeps the cars get 0, while the clock and the environment still receive the full frame
    // time.
    const int carMs = physicsSubsteps > 0 ? frameMs / physicsSubsteps : 0;
    m_simulation->SetAIUpdatesEnabled(aiUpdatesEnabled);
    RaceHooks hooks(*this);
    m_simulation->Step(carMs, hooks);
    topSpeed = std::max(topSpeed, m_simulation->GetTopSpeed());

    if (SceneServices::Get().GetCurrentStateId() != kFrozenClockStateId && !IsRaceOver())
        SceneServices::Get().AdvanceRaceClock(frameMs);
    SceneEnvironment::GetInstance().Update(frameMs);
}

void TrackScene::AddRacerToRace(RaceCarBase& car)
{
    m_simulation->AddRacer(car);
}

// Puts the simulation, the clock, the knockout lists, the HUD and the visible damage back to the
// start without loading anything again.
void TrackScene::RestartRace()
{
    if (m_camera)
    {
        m_camera->Reset(true);
        m_camera->ResetSequences();
    }
    m_simulation->Restart();
    SceneServices::Get().RestartRaceTime();
    eliminatedCars.clear();
    // UpdateKnockout compares the size of this list with the lap reached, so entries left over
    // would delay the first knockouts of the new race.
    m_eliminated.clear();
    eliminationDisplayTime = 0;
    MenuHUD::HideEliminatedSlots();
    for (RaceCar* car : raceCars)
        car->ResetDamageVisual();
    topSpeed = 0.0f;
    WeatherEffects::GetInstance().StopRainSound();
}

// Resets the cars and the race time alone; the camera and the knockout lists stay as they are,
// unlike in RestartRace.
void TrackScene::ResetCarsForCountdown()
{
    for (RaceCarBase* car : m_simulation->GetRacers())
        car->ResetRace();
    SceneServices::Get().RestartRaceTime();
}

// Called in every unpaused frame, but does its work once after the view was overridden, since the
// flag is cleared first. The camera mode comes from the player's setting, not from what was shown
// before the pause.
void TrackScene::RestorePlayerCamera()
{
    if (!raceViewOverridden)
        return;
    raceViewOverridden = false;
    if (m_camera)
    {
        if (g_cameraTilt != 0.0f)
            m_camera->SetTilt(0.0f);
        m_camera->SetMode(
            MenuManager::GetCameraModeFromSetting(static_cast<unsigned>(GetCurrentProfile().settings.CamMode)), false);
    }
    SceneServices::Get().StopTextureFade();
    stillPictureShown = false;
}

void TrackScene::ToggleAIUpdates()
{
    aiUpdatesEnabled = !aiUpdatesEnabled;
    const auto racers = m_simulation->GetRacers();
    // Starts at 1 so that racer 0 keeps its control type. UpdateRace passes the flag itself on to
    // the simulation in the next frame.
    for (size_t i = 1; i < racers.size(); ++i)
    {
        racers[i]->SetControlType(aiUpdatesEnabled ? eControlType::Controller : eControlType::None);
        racers[i]->SetRacerId(static_cast<int>(i));
        racers[i]->ResetController();
    }
}

void TrackScene::ToggleAIControl()
{
    // The car that the camera follows becomes racer 0.
    const int followed = m_camera ? m_camera->GetTargetRacerIndex() : 0;
    if (followed > 0 && followed < static_cast<int>(m_simulation->GetRacers().size()))
    {
        m_simulation->MakeFirstRacer(followed);
        // Both lists are turned by the same amount so that their indices still agree: with car 2
        // followed, 0 1 2 3 becomes 2 3 0 1.
        if (followed < static_cast<int>(raceCars.size()))
        {
            std::rotate(raceCars.begin(), raceCars.begin() + followed, raceCars.end());
            std::rotate(logicCars.begin(), logicCars.begin() + followed, logicCars.end());
        }
        m_camera->SetTargetRacer(0);
    }
    // Fetched again here, after the racers may have been reordered.
    const auto racers = m_simulation->GetRacers();
    if (racers.empty())
        return;
    const int local = RaceServices::Get().IsMultiplayerActive() ? localRacerIndex : 0;
    // True when the local car is not under the player's control. It is then handed to the player;
    // otherwise it joins the others under a controller, so two calls in a row give the player back
    // what was taken.
    const bool wasDriven = racers[local]->GetControlType() != eControlType::Player;
    for (size_t i = 0; i < racers.size(); ++i)
    {
        const bool player = static_cast<int>(i) == local && wasDriven;
        racers[i]->SetControlType(player ? eControlType::Player : eControlType::Controller);
        racers[i]->SetRacerId(static_cast<int>(i));
    }
    racers.front()->ResetController();
}

// Racers and ranking

RaceCar* TrackScene::GetRacerByRank(int place)
{
    const auto racers = m_simulation->GetRacers();
    for (size_t i = 0; i < racers.size() && i < raceCars.size(); ++i)
        if (racers[i]->GetPlace() == place)
            return raceCars[i];
    return nullptr;
}

RaceCar* TrackScene::GetPlayerCar()
{
    return GetRacer(RaceServices::Get().IsMultiplayerActive() ? localRacerIndex : 0);
}

// Null when the index lies outside the racers, as it does before any have been spawned. Outside
// multiplayer the player is racer 0.
const RaceCarBase* TrackScene::GetLocalRacerBase() const
{
    const auto racers = m_simulation->GetRacers();
    const int index = RaceServices::Get().IsMultiplayerActive() ? localRacerIndex : 0;
    return index >= 0 && index < static_cast<int>(racers.size()) ? racers[index] : nullptr;
}

// Places count from 1: the car at the head of the order gives 1. A missing player, or one not in
// the ranking, gives -1.
int TrackScene::GetPlayerRank() const
{
    const RaceCarBase* player = GetLocalRacerBase();
    const auto order = m_simulation->GetRanking();
    const auto found = std::find(order.begin(), order.end(), player);
    return player && found != order.end() ? static_cast<int>(found - order.begin()) + 1 : -1;
}

int TrackScene::CountStoppedRacers() const
{
    const auto racers = m_simulation->GetRacers();
    return static_cast<int>(
        std::count_if(racers.begin(), racers.end(), [](const RaceCarBase* car) { return car->IsRemoved(); }));
}

void TrackScene::UpdateRanking()
{
    m_simulation->UpdateRanking();
    CopyRanking();
}

void TrackScene::SortRankingByPositionScore()
{
    m_simulation->SortRankingByPositionScore();
    CopyRanking();
}

// Rebuilds the scene's ranking from the simulation's by finding each car's index among the racers
// and taking the RaceCar at that index. It must follow any change of the simulation's order, or
// GUI and rules would see old places.
void TrackScene::CopyRanking()
{
    ranking.clear();
    const auto racers = m_simulation->GetRacers();
    for (const RaceCarBase* car : m_simulation->GetRanking())
    {
        const auto found = std::find(racers.begin(), racers.end(), car);
        const size_t index = static_cast<size_t>(found - racers.begin());
        if (found != racers.end() && index < raceCars.size())
            ranking.push_back(raceCars[index]);
    }
}

std::span<RaceCarBase* const> TrackScene::GetSimulatedRacers() const
{
    return m_simulation->GetRacers();
}

std::span<RaceCarBase* const> TrackScene::GetSimulatedRanking() const
{
    return m_simulation->GetRanking();
}

void TrackScene::UpdateRaceTypeRules(int dtMs)
{
    switch (RaceServices::Get().GetRaceType())
    {
    case RaceType::Knockout: UpdateKnockout(dtMs); break;
    case RaceType::Overtake:
        if (RaceCar* player = GetPlayerCar())
            player->AwardOvertakeTime();
        break;
    case RaceType::KingOfTheHill:
        // Scores are added for all cars before sorting, so that the order compares cars at the
        // same moment. The sort then replaces the ranking copied just before.
        for (RaceCarBase* car : m_simulation->GetRacers())
            car->AddPositionScore(dtMs);
        SortRankingByPositionScore();
        break;
    default: break;
    }
}

// Decides who is out, shows and rewards it, and runs the timer of the display. Races with fewer
// than two ranked cars are left alone.
void TrackScene::UpdateKnockout(int dtMs)
{
    const auto order = m_simulation->GetRanking();
    if (order.size() < 2)
        return;
    const int laps = RaceServices::Get().GetLapCount();
    const size_t before = m_eliminated.size();
    bool playerOut = false;

    const auto knockOut = [&](RaceCarBase& car) {
        car.Eliminate();
        m_eliminated.push_back(&car);
        playerOut = playerOut || car.IsPlayer();
    };
    // With 3 laps this holds once the leader's lap value is 3. Cars already out are skipped, so
    // later calls add nobody.
    if (order.front()->GetLap() > laps - 1)
    {
        // The leader has finished: everybody behind it is out.
        for (size_t i = order.size() - 1; i > 0; --i)
            if (!order[i]->IsEliminated())
                knockOut(*order[i]);
    }
    else if (static_cast<int>(before) + 1 < order[order.size() - 2]->GetLap())
    {
        // With nobody out yet, this is reached when the last car but one has lap 2. The search
        // runs from the back, takes the first car still in the race and stops, so one car goes per
        // call; index 0 is left out to spare the leader.
        for (size_t i = order.size() - 1; i > 0; --i)
            if (!order[i]->IsEliminated())
            {
                knockOut(*order[i]);
                break;
            }
    }

    if (m_eliminated.size() > before)
    {
        // Clears the earlier entries first, since the new group may fill fewer slots than the last
        // one did.
        MenuHUD::HideEliminatedSlots();
        eliminationDisplayTime = kEliminationDisplayMs;
        AnnounceEliminations(before, playerOut);
    }
    // The timer is checked before it is lowered, so the slots are hidden in the call after it has
    // fallen below zero. A fresh 3000 is lowered in the same call: 16 ms leave 2984.
    if (eliminationDisplayTime < 0)
    {
        MenuHUD::HideEliminatedSlots();
        eliminationDisplayTime = 0;
    }
    else
        eliminationDisplayTime -= dtMs;
}

// Covers the entries of m_eliminated from firstNew on. The messages are left out if the player is
// among them, but the coins for the other cars are still paid.
void TrackScene::AnnounceEliminations(size_t firstNew, bool playerOut)
{
    const CTemplateRaceReward& reward = AchievementsManager::GetInstance().FindRaceReward(kEliminationReward);
    const char* text = StringManager::GetInstance().FindText(reward.m_textId);
    int slot = 0;
    // Cars were added from the back of the field forward, so running backwards gives slot 0 to the
    // best placed of the new ones.
    for (size_t i = m_eliminated.size(); i > firstNew; --i, ++slot)
    {
        const RaceCarBase* car = m_eliminated[i - 1];
        const auto* shown = dynamic_cast<const RaceCar*>(car);
        if (!playerOut)
            MenuHUD::SetEliminatedData(slot, shown ? shown->GetDisplayName() : std::string(),
                                       FormatEliminationMessage(text ? text : "", shown ? shown->GetRacerName() : ""),
                                       "+" + std::to_string(reward.m_coins));
        // Being knocked out oneself earns nothing.
        if (!car->IsPlayer())
            GetCurrentProfile().AddCoins(reward.m_coins);
    }

    // Rebuilt in full from m_eliminated, which holds simulation cars, to give the matching RaceCar
    // objects in the same order.
    eliminatedCars.clear();
    const auto racers = m_simulation->GetRacers();
    for (const RaceCarBase* car : m_eliminated)
    {
        const auto found = std::find(racers.begin(), racers.end(), car);
        const size_t index = static_cast<size_t>(found - racers.begin());
        if (found != racers.end() && index < raceCars.size())
            eliminatedCars.push_back(raceCars[index]);
    }
}

// Gives the origin when there is no scene manager or no active camera, so distances measured from
// it are then meaningless but harmless to compute.
ombrel::core::vector3df TrackScene::GetCameraPoint() const
{
    GameSceneManager* scenes = Scenes();
    const ombrel::scene::CCameraSceneNode* camera = scenes ? scenes->getActiveCamera().get() : nullptr;
    return camera ? camera->getWorldPosition() : ombrel::core::vector3df();
}

// Sounds: each racer's own are switched as the racers come near the camera.

void TrackScene::InitCarSoundStates()
{
    // Needs the final number of racers, so loading calls this after the spawning step. The number
    // of engine sounds follows from an option, 4 by default, and the size of the field.
    const int racers = static_cast<int>(m_simulation->GetRacers().size());
    carSoundStates.resize(static_cast<size_t>(racers));
    engineSoundBudget = ComputeSoundBudget(GameOptions::GetIntValue("max_number_engine_sfx", 4), racers);
}

bool TrackScene::IsRaceOver() const
{
    return SceneServices::Get().GetRaceFlow().raceEnded;
}
