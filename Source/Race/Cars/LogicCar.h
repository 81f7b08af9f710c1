#pragma once

#include "Race/Cars/LogicState.h"
#include "Race/Cars/RacerBase.h"
#include "Race/Physics/PhysicCar.h"

#include <memory>
#include <optional>
#include <vector>

class CarController;
class TrackCheckpointsPacer;
class TrackCheckpointsRecorder;
struct CarCapabilities;
struct CTemplateRaceCar;
struct TrackCheckpointsData;

/// Which racer a car is.
struct RacerIdentity
{
    static constexpr uint8_t kNoPlayerSlot = 255;

    const CTemplateRaceCar& carTemplate;  ///< Must outlive the car.
    int carIndex = 0;                     ///< Its row in the car manager's table.
    int racerId = 0;
    eControlType controlType = eControlType::Controller;
    uint8_t playerSlot = kNoPlayerSlot;  ///< In a local multiplayer game.
};

enum class RacePhase : int
{
    Early = 0,
    Middle = 1,
    Late = 2,
};

enum class GapMode : int
{
    WithinLap = 0,  ///< The shorter way round, whatever laps the two are on.
    Race = 1,
};

/// The part of a car that knows the race: its laps and times, its place on the navigation lines, and who drives it.
///
/// Where a line may be `kFollowedLine`, that is the default. Without a track the car stays off the lines, and all that
/// needs them is idle.
class LogicCar : public RacerBase, public PhysicCar
{
public:
    static constexpr int kFollowedLine = -1;

    ~LogicCar() override;

    // A frame calls these in this order.
    /// Lets the controller drive, except during the countdown and after an elimination.
    void UpdateController(int dtMs);
    /// For a car whose controller is not updated: the assists need the lines' steering all the same.
    void RefreshLineSteer();
    /// Steps the controls and the clocks; the physics step is the subclass's.
    void Update(int dtMs) override;
    void UpdateNodeTransform();
    /// Parts the two if they overlap, and has each note the other. True when they touched.
    bool CollideWith(LogicCar& other);
    /// Follows the car's move along the lines, and counts its laps.
    virtual void UpdateTrackProgress();
    virtual void SyncSceneNode(int /*dtMs*/) { UpdateNodeTransform(); }

    /// Clears laps and times, but not the car's place on the lines.
    virtual void ResetRace();
    virtual void ResetPhysics() { PhysicCar::Reset(); }
    void Reset() final { ResetPhysics(); }
    /// Stands the car on the track beside the followed line, that many metres on, facing the right way.
    void ResetOntoTrack(float distance);

    // Who it is.
    const CTemplateRaceCar& GetTemplate() const { return m_template; }
    bool IsPlayer() const override;
    bool IsShowcaseCopy() const { return m_racerId == kShowcaseRacerId; }
    Drivetrain GetDriveType() const { return GetModel().driveType; }
    CarCapabilities GetCapabilities() const;
    bool IsActive() const override { return m_active; }
    /// Also shows or hides it.
    virtual void SetActive(bool active);
    virtual bool IsEliminated() const = 0;
    const LogicState& GetLogicState() const { return m_logic; }
    LogicState& GetLogicState() { return m_logic; }

    // Who drives it.
    void SetControlType(eControlType type) override;
    CarController* GetController() const { return m_controller.get(); }
    /// The controller's next update begins with its `OnRaceStart`.
    void ResetController();
    /// While the cap is disabled, as on the grid, the car cannot drive off.
    void EnableSpeedCap();
    void DisableSpeedCap();
    float GetSpeedCap() const { return m_logic.speedCap; }
    void SetSpeedCap(float kmh) { m_logic.speedCap = kmh; }
    /// Gives throttle while the car is slower than its cap. The braking assist slows it when it is well above.
    void ApplySpeedCap();
    float GetAISpeedLimit() const { return m_logic.aiSpeedLimit; }
    void SetAISpeedLimit(float kmh) { m_logic.aiSpeedLimit = kmh; }
    float GetSteerInput() const override { return m_logic.steerInput; }
    void SetSteerInput(float angle) { m_logic.steerInput = angle; }
    /// The limit at the present speed; 0 without controls.
    float GetMaxSteerAngle() const;
    /// How many opponents ahead the computer puts up with, before it slows, when it drives the player's car.
    float GetDriverFactor() const { return m_driverFactor; }
    void SetDriverFactor(float factor) { m_driverFactor = factor; }
    /// The wheels then turn by the car's speed alone.
    void SetWheelsLocked(bool locked) { m_wheelsLocked = locked; }
    /// `CarFlag::OnAsphalt` when a wheel is on asphalt, or on nothing that counts as off the road.
    int GetSurfaceKind() const;

    // Laps and times.
    /// Ignored while the game is paused.
    virtual void SetLap(int lap);
    int GetLap() const { return m_logic.lap; }
    int GetRaceTime() const { return m_logic.raceTimeMs; }
    int GetLapTime() const { return m_logic.lapTimeMs; }
    int GetBestLapTime() const { return m_logic.bestLapTimeMs; }
    /// 0 until the car has finished.
    int GetFinishTime() const { return m_finishTimeMs; }
    virtual void MarkFinished() {}

    // Progress, in metres. A gap is positive when this car is ahead, and 0 without another car.
    float GetLapDistanceLeft() const { return m_logic.lapDistanceLeft; }
    /// Negative before the start line.
    float GetDistanceCovered() const;
    /// 0 at the start line and 1 at the finish.
    float GetRaceProgress() const;
    RacePhase GetRacePhase() const;
    float GetGapTo(const LogicCar* other, GapMode mode) const;
    float GetGapToPlayer() const;
    /// Keeps the two distances for the results; until then the getters answer with the present ones.
    void StoreDistanceCovered();
    float GetStoredDistanceCovered() const { return m_storedDistanceCovered.value_or(GetDistanceCovered()); }
    float GetStoredLapDistanceLeft() const { return m_storedLapDistanceLeft.value_or(m_logic.lapDistanceLeft); }

    // The navigation lines. Offsets and angles are positive to the right.
    bool IsOnLines() const { return GetNavLinePoint() != kNoNavPoint; }
    const LineTracking& GetTracking(int line = kFollowedLine) const { return m_logic.lines[ResolveLine(line)]; }
    int GetNavLinePoint(int line = kFollowedLine) const { return GetTracking(line).point; }
    /// On the main line this may count a lap.
    void SetLinePoint(int point, int line = kFollowedLine);
    /// Finds the car on every line, wherever it stands.
    void SnapToNavLines();
    int GetFollowedLine() const { return m_logic.followedLine; }
    void SetFollowedLine(int line);
    /// A negative line means the main one.
    void SwitchNavLine(int line);
    /// The first line that runs under the car, else the nearest; -1 when none is in reach.
    int FindClosestNavLine() const;
    /// The same among the lines that the car can change to without crossing its own path.
    int ChoosePreferredLine() const;
    float GetLateralOffset(int line = kFollowedLine) const;
    float GetHeadingAngle() const { return m_logic.headingAngle; }
    bool IsHeadingOk() const { return m_logic.headingOk; }
    /// The unit direction of the followed line at the car.
    vector3df GetLineDirection() const;
    /// Whether overtaking is allowed where the car is heading.
    bool GetLinePointFlag(int line = kFollowedLine) const;

    float GetLineSteer() const { return GetTracking().steerValue; }
    /// Aims at the line from its point and position, by default the car's own, and notes target and angle.
    float ComputeLineSteer(int line, int point = kNoNavPoint, const vector3df* position = nullptr,
                           bool backward = false);
    /// The angle to the line itself, with nothing noted. `point` moves on to the target's.
    float SteerAngleToPointAhead(int line, int& point, const vector3df& position, bool backward) const;
    void SetLineGain(float gain) override { m_logic.lineGain = gain; }
    std::optional<LineAdvice> GetLineAdvice() override;

    /// km/h for each of the line's points.
    void SetLineSpeeds(const NavLine& line, std::vector<float> targetSpeeds);
    /// The car's top speed until its speeds are set.
    float GetTargetSpeed(int line, int point) const;

    // Challenges: the recorded run that an opponent is paced by, and the one that a car records.
    void SetRecordedRun(std::shared_ptr<TrackCheckpointsData> run);
    void StartRecordedRun();
    void StopRecordedRun();
    bool IsFollowingRecordedRun() const { return m_followingRecordedRun; }
    /// An empty run when there is none.
    std::shared_ptr<TrackCheckpointsData> GetRecordedRun() const;
    float GetPaceCorrection() const { return m_logic.paceCorrection; }
    void SetPaceCorrection(float seconds);
    /// Starts recording into the run at once.
    void SetRunRecorder(std::shared_ptr<TrackCheckpointsData> run);
    void FinishRunRecording();
    void ReleaseRunRecorder();
    /// An empty run when there is none.
    std::shared_ptr<TrackCheckpointsData> GetRunRecorder() const;

protected:
    /// With the physics of the car's row in the car manager's table.
    LogicCar(const RacerIdentity& identity, const CarSetup& setup);
    LogicCar(const RacerIdentity& identity, CarModel model);

    void SetController(std::unique_ptr<CarController> controller);

    /// The car has reached a lap for the first time.
    virtual void OnLapCompleted();
    /// It has crossed the line backwards, or forwards again after that.
    virtual void OnLapRepeated() {}

    LogicState m_logic;
    bool m_wheelsLocked = false;

private:
    /// km/h by point.
    struct LineSpeeds
    {
        std::vector<float> target;
        std::vector<float> braking;  ///< Lowered ahead of each corner to what the brakes can still shed.
    };

    int ResolveLine(int line) const { return line == kFollowedLine ? m_logic.followedLine : line; }
    void AdvanceOnLine(int line);
    void UpdateLapDistance();
    void UpdateRuns();
    float GetOvertakeOffset(int line) const;
    float GetAngleTo(const vector3df& target, const vector3df& position) const;
    template <class Accept>
    int FindClosestLine(Accept accept) const;

    const CTemplateRaceCar& m_template;
    uint8_t m_playerSlot = RacerIdentity::kNoPlayerSlot;
    bool m_active = true;

    std::unique_ptr<CarControls> m_ownControls;
    std::unique_ptr<CarController> m_controller;
    bool m_controllerStartPending = true;
    float m_driverFactor = 2.0f;
    std::array<LineSpeeds, kNavLineCount> m_lineSpeeds;

    int m_finishTimeMs = 0;
    std::optional<float> m_storedDistanceCovered;
    std::optional<float> m_storedLapDistanceLeft;

    std::unique_ptr<TrackCheckpointsRecorder> m_runRecorder;
    std::unique_ptr<TrackCheckpointsPacer> m_recordedRun;
    bool m_followingRecordedRun = false;
};
