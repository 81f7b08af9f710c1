#pragma once

#include <span>
#include <vector>

class RaceCarBase;

/// Where a scene does its own work within a frame of the race. They are called in this order.
class RaceStepHooks
{
public:
    virtual ~RaceStepHooks() = default;

    /// Whether the places still change: the race is on show and not yet over.
    virtual bool IsRankingLive() const { return true; }
    /// After each ranking: the rules of the race type.
    virtual void OnRanked(int /*dtMs*/) {}
    /// The cars and their nodes are up to date, and still hold the frame's contacts: for the driving line, the
    /// scene's objects, lights and sounds.
    virtual void Present(int /*dtMs*/) {}
};

/// The order in which a race's cars are driven, moved, parted and ranked in each frame. It needs no graphics.
///
/// The installed `RaceServices` must answer with the same racers.
class RaceSimulation
{
public:
    /// A longer frame is cut into equal steps, since drivers steer and contacts are found only between steps.
    static constexpr int kLongestStepMs = 40;

    /// The car must outlive the simulation. Its racer index is the number of cars added before it.
    void AddRacer(RaceCarBase& car) { m_racers.push_back(&car); }
    /// Rotates the racers so that this one comes first, and renumbers them.
    void MakeFirstRacer(int index);
    std::span<RaceCarBase* const> GetRacers() const { return m_racers; }

    void Step(int dtMs, RaceStepHooks& hooks);
    /// Resets every car's race, physics and elimination, and forgets the ranking and the top speed. The cars stay
    /// where they are.
    void Restart();

    /// Orders the cars that are not removed and gives them their places. Those that have finished stay in front.
    void UpdateRanking();
    /// For a king-of-the-hill race; the places stay as they are.
    void SortRankingByPositionScore();
    /// The leader first.
    std::span<RaceCarBase* const> GetRanking() const { return m_ranking; }

    /// While this is off the opponents' controllers are left alone.
    void SetAIUpdatesEnabled(bool enabled) { m_aiUpdatesEnabled = enabled; }
    /// km/h; the highest of any car in this race.
    float GetTopSpeed() const { return m_topSpeed; }

private:
    void ClearCarContacts();
    void UpdateControllers(int dtMs);
    void ParkFinishedCars();
    void UpdateCars(int dtMs);
    void RecordSpeed(const RaceCarBase& car);
    void ResolveCarContacts();
    void EndCarContacts();

    std::vector<RaceCarBase*> m_racers;
    std::vector<RaceCarBase*> m_ranking;
    bool m_aiUpdatesEnabled = true;
    float m_topSpeed = 0.0f;
};
