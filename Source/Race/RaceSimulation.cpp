/*
 * Runs one frame of the race over a shared list of cars. Step cuts the frame into short steps,
 * each of which steers, parks, moves and parts the cars and then measures their progress. Ranking,
 * scene nodes, presentation and the closing of contacts follow once per frame. The order of the
 * racer list carries meaning, since outside multiplayer the first car is the one not treated as an
 * opponent; the ranking is therefore a separate list.
 */
#include "Race/RaceSimulation.h"

#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"

#include <algorithm>
#include <tuple>

namespace
{

/// Cars whose positions are further apart than this many metres cannot touch.
constexpr float kContactRange = 6.0f;

/// Smaller is further ahead. The racer id settles a tie the same way on every platform.
auto RaceOrder(const RaceCarBase* car)
{
    const bool finished = car->HasFinished();
    // Tuples compare from left to right: finished cars first, by place, then the others by most
    // laps and least distance left. Lap 2 with 300 to go gives -2 and beats lap 1 with 10 to go,
    // which gives -1.
    return std::tuple(!finished, finished ? car->GetStanding().place : -car->GetLap(), car->GetLapDistanceLeft(),
                      car->GetRacerId());
}

}  // namespace

void RaceSimulation::MakeFirstRacer(int index)
{
    // With cars A, B, C, D and index 2 the order becomes C, D, A, B, so the cars keep their cyclic
    // order.
    std::rotate(m_racers.begin(), m_racers.begin() + index, m_racers.end());
    int racerId = 0;
    for (RaceCarBase* car : m_racers)
        car->SetRacerId(racerId++);
}

void RaceSimulation::Step(int dtMs, RaceStepHooks& hooks)
{
    // Cleared once per frame and not per step, so a contact from an early step is still there for
    // Present().
    ClearCarContacts();

    int msLeft = dtMs;
    // Rounds up, and runs one step even for a frame of 0 ms. A frame of 100 ms gives 3 steps of
    // 33, 33 and 34 ms; dividing what is left each time loses no remainder.
    for (int steps = std::max(1, (dtMs + kLongestStepMs - 1) / kLongestStepMs); steps > 0; --steps)
    {
        const int stepMs = msLeft / steps;
        msLeft -= stepMs;

        UpdateControllers(stepMs);
        ParkFinishedCars();
        UpdateCars(stepMs);
        ResolveCarContacts();
        for (RaceCarBase* car : m_racers)
            car->UpdateTrackProgress();
    }

    if (hooks.IsRankingLive())
    {
        UpdateRanking();
        hooks.OnRanked(dtMs);
    }
    for (RaceCarBase* car : m_racers)
        car->SyncSceneNode(dtMs);
    hooks.Present(dtMs);
    EndCarContacts();
}

void RaceSimulation::Restart()
{
    for (RaceCarBase* car : m_racers)
    {
        car->ResetRace();
        car->ResetPhysics();
        car->Reinstate();
        car->GetChronometer().Reset();
    }
    m_ranking.clear();
    m_topSpeed = 0.0f;
}

void RaceSimulation::ClearCarContacts()
{
    for (RaceCarBase* car : m_racers)
        car->GetState().contact.partner = nullptr;
}

void RaceSimulation::UpdateControllers(int dtMs)
{
    const RaceServices& services = RaceServices::Get();
    const bool multiplayer = services.IsMultiplayerActive();
    if (multiplayer && !services.IsMultiplayerConnected())
        return;

    for (RaceCarBase* car : m_racers)
    {
        const bool isOpponent = !multiplayer && car != m_racers.front();
        // An opponent whose updates are off falls through to the second test, which acts only on
        // players.
        if (isOpponent ? m_aiUpdatesEnabled : car->GetControlType() == eControlType::Controller)
            car->UpdateController(dtMs);
        else if (car->IsPlayer())
            car->RefreshLineSteer();
    }
}

void RaceSimulation::ParkFinishedCars()
{
    for (RaceCarBase* car : m_racers)
    {
        if (car->IsParkedAfterFinish())
            car->Park();
    }
}

void RaceSimulation::UpdateCars(int dtMs)
{
    const bool multiplayer = RaceServices::Get().IsMultiplayerActive();
    for (RaceCarBase* car : m_racers)
    {
        if (multiplayer && car->IsRemoved())
            continue;
        // Must be stored before Update() moves the car.
        car->GetBody().previousPosition = car->GetPosition();
        car->Update(dtMs);
        RecordSpeed(*car);
    }
}

void RaceSimulation::RecordSpeed(const RaceCarBase& car)
{
    const float speed = car.GetSpeedKmh();
    const bool byPlayer = car.GetControlType() == eControlType::Player;
    if (speed > m_topSpeed)
    {
        m_topSpeed = speed;
        AchievementsManager::GetInstance().SetRaceTopSpeed(byPlayer, speed);
    }
    // Kept apart from the race's top speed: after an opponent's 250, a player's 240 sets no race
    // record but can still raise a profile record of 230.
    if (byPlayer)
    {
        float& record = GetCurrentProfile().stats.TopSpeed;
        record = std::max(record, speed);
    }
}

void RaceSimulation::ResolveCarContacts()
{
    for (auto first = m_racers.begin(); first != m_racers.end(); ++first)
    {
        if (!(*first)->IsOnTrack())
            continue;
        // Starting after `first` meets each pair once and no car with itself; four cars make six
        // pairs.
        for (RaceCarBase* other : std::span(first + 1, m_racers.end()))
        {
            const float distanceSquared = (*first)->GetPosition().getDistanceSquared(other->GetPosition());
            if (distanceSquared <= kContactRange * kContactRange && other->IsOnTrack())
                (*first)->CollideWith(*other);
        }
    }
}

void RaceSimulation::EndCarContacts()
{
    const bool held = RaceServices::Get().IsCountdownRunning();
    for (RaceCarBase* car : m_racers)
    {
        if (car->IsRemoved())
            continue;
        if (held)
            car->ClearContactBits();
        else
            car->UpdateContactState();
    }
}

void RaceSimulation::UpdateRanking()
{
    // Sorting a copy leaves m_racers in its own order. Removed cars drop out of the copy and keep
    // the place they last had.
    m_ranking = m_racers;
    std::erase_if(m_ranking, [](const RaceCarBase* car) { return car->IsRemoved(); });
    std::ranges::sort(m_ranking, {}, RaceOrder);

    int place = 0;
    for (RaceCarBase* car : m_ranking)
        car->SetPlace(++place);
}

void RaceSimulation::SortRankingByPositionScore()
{
    // Highest score first. Being stable, the sort leaves equal scores in the order of
    // UpdateRanking(), which must run before it because it rebuilds the list.
    std::ranges::stable_sort(m_ranking, std::greater(), &RaceCarBase::GetPositionScore);
}
