#pragma once

#include "Race/AI/AIInputChannels.h"
#include "Race/AI/AIOpponentProfile.h"
#include "Race/AI/AISkill.h"
#include "Race/AI/Goal.h"
#include "Race/AI/SensorSet.h"

/// A computer driver. In each frame it retunes its skills, looks around, lets its goals decide and works the car.
class AIDriver
{
public:
    AIDriver() = default;
    AIDriver(const AIDriver&) = delete;
    AIDriver& operator=(const AIDriver&) = delete;

    /// Before anything else. The car must outlive the driver.
    void SetCar(RaceCarBase& car);
    /// Chooses the driver's profile by the starting places.
    void OnRaceStart();
    void Update(int dtMs);

    SensorSet& GetSensors() { return m_sensors; }
    AIInputChannels& GetChannels() { return m_channels; }
    const AISkillOutputs& GetSkillOutputs() const { return m_skill.outputs; }
    const AIOpponentProfile& GetProfile() const { return m_profile; }

private:
    void UpdateSkill(int dtMs);
    void Retune(int dtMs);
    void TakeStrengthOf(int position);
    void ApplyRubberBand(int dtMs);
    void FollowRecordedPace();

    RaceCarBase* m_car = nullptr;
    SensorSet m_sensors;
    AIInputChannels m_channels;
    std::unique_ptr<Goal> m_rootGoal;  ///< After the sensors, which its goals leave as they are destroyed.

    AIOpponentProfile m_profile;
    AISkill m_skill;
    int m_retuneTimerMs = 0;
};
