#pragma once

#include "Race/Cars/CarChronometer.h"
#include "Race/Cars/CarSetup.h"
#include "Race/Cars/LogicCar.h"

constexpr int kNoPlace = -1;
constexpr int kMaxRacers = 20;

/// How a car is doing in the race. A race reset clears it.
struct RaceStanding
{
    int place = kNoPlace;          ///< From 1.
    int previousPlace = kNoPlace;  ///< Before the last ranking.
    bool started = false;          ///< It has crossed the start line; until then its lap time stays 0.
    bool finished = false;
    bool parkedAfterFinish = false;  ///< An opponent that has come to rest after the finish; it is no longer drawn.
    bool removed = false;            ///< Eliminated, and come to rest.
    int lapGrade = 0;                ///< 1 to 3 by the target time that the player's best lap has beaten; 0 for none.
    int overtakeTimeBonus = 0;       ///< Seconds that the HUD has yet to announce.
    float positionScore = 0.0f;
};

/// A car that can run a whole race, unseen and unheard. `RaceCar` adds its looks and sounds through the hooks.
class RaceCarBase : public LogicCar
{
public:
    /// Without a controller it gets a computer driver.
    RaceCarBase(const RacerIdentity& identity, const CarSetup& setup, std::unique_ptr<CarController> controller);
    /// With physics that do not come from the car manager.
    RaceCarBase(const RacerIdentity& identity, const CarSetup& setup, CarModel model,
                std::unique_ptr<CarController> controller);

    /// Steps the logic and then the physics.
    void Update(int dtMs) override;
    /// Also carries out a request to be put back on the track.
    void UpdateContactState() override;

    void ResetRace() override;
    /// Resets race and physics, and takes the car off the lines. A slot that does not exist keeps the present one.
    void ResetForStart(int gridSlot = -1);
    /// Nothing happens when the scene has no node for its slot.
    void PlaceOnGrid();
    void PlaceAtNode(const ombrel::scene::ISceneNode& node);
    /// Puts the parts that have come loose back in their places.
    virtual void ResetBodySprings() {}

    const CarSetup& GetSetup() const { return m_setup; }
    CarSetup& GetSetup() { return m_setup; }
    bool IsMenuCar() const override { return m_setup.menuCar; }
    int GetGridSlot() const { return m_gridSlot; }
    /// Percent of the field by which the car starts further ahead than its strength would place it.
    int GetGridBonus() const { return m_gridBonus; }
    /// Set by the animation command "enable_driftingSmoke" of a cinematic; -1 until one does.
    float GetDriftingSmoke() const { return m_driftingSmoke; }
    void SetDriftingSmoke(float value) { m_driftingSmoke = value; }
    void AddGridBonus(int percent) { m_gridBonus += percent; }
    CarChronometer& GetChronometer() { return m_chronometer; }
    void SetSideDamage(int side, float value) override { m_damage.side[side] = value; }
    float GetSideDamage(int side) const override { return m_damage.side[side]; }

    /// Negative laps are ignored.
    void SetLap(int lap) override;

    const RaceStanding& GetStanding() const { return m_standing; }
    /// In a qualification the player's place is the lap grade, or 4 without one.
    int GetPlace() const;
    void SetPlace(int place);
    int GetLapGrade() const { return m_standing.lapGrade; }
    /// In a king-of-the-hill race, a point a second divided by the place; nothing in last place.
    void AddPositionScore(int dtMs);
    float GetPositionScore() const { return m_standing.positionScore; }
    /// What its place is worth in a challenge.
    int GetPlacementPoints() const { return m_placementPoints; }
    void SetPlacementPoints(int points) { m_placementPoints = points; }
    int TakeOvertakeTimeBonus();

    void MarkFinished() override { m_standing.finished = true; }
    bool HasFinished() const { return m_standing.finished; }
    /// Whether it is due to be parked.
    bool IsParkedAfterFinish() const;
    void Park() { m_standing.parkedAfterFinish = true; }

    /// It brakes to a stop and is then removed. Only a restart of the race, through `Reinstate`, undoes that.
    virtual void Eliminate() { m_eliminated = true; }
    void Reinstate() { m_eliminated = m_standing.removed = false; }
    bool IsEliminated() const override { return m_eliminated; }
    bool IsRemoved() const override { return m_standing.removed; }
    void SetRemoved(bool removed) { m_standing.removed = removed; }
    /// Whether other cars can run into it.
    bool IsOnTrack() const { return IsActive() && !m_standing.removed && !m_standing.parkedAfterFinish; }

    /// Tunnel boxes may overlap, so they are counted.
    void EnterTunnel() { ++m_tunnelCount; }
    /// False when it was in none.
    bool LeaveTunnel();
    bool IsInTunnel() const { return m_tunnelCount > 0; }
    virtual bool UsesCockpitReverb() const { return false; }

protected:
    /// ms that the voice-over reminders count up, and a change of place starts again.
    struct VoiceTimers
    {
        int lead = 0;
        int behindOpponent = 0;
        int opponentBehind = 0;
    };

    void OnLapCompleted() override;

    /// Right after the physics step: for the wheels' spin and the cockpit's instruments.
    virtual void OnPhysicsStepped(int /*dtMs*/) {}
    /// The last step of a moving car's update.
    virtual void UpdateVoiceReminders(int /*dtMs*/) {}

    CarSetup m_setup;
    CarChronometer m_chronometer;
    RaceStanding m_standing;
    VoiceTimers m_voiceTimers;

private:
    void AttachController(std::unique_ptr<CarController> controller);
    eControlType ChooseDrivingControlType() const;
    void BrakeOutOfRace();
    void OnPlaceChanged();

    int m_gridSlot = 0;
    int m_gridBonus = 0;  ///< percent of the field
    float m_driftingSmoke = -1.0f;
    int m_placementPoints = 0;
    int m_tunnelCount = 0;
    bool m_eliminated = false;
};
