#pragma once

#include "App/Core/LazySingleton.h"
#include "Race/Triggers/AchievementTriggerAgent.h"
#include "Race/Triggers/SimpleTriggerSps.h"

#include <optional>

class LogicCar;
class TriggerComponent;

/// Runs the scripts of the scene's trigger boxes as the player's car passes through them.
///
/// A scene delivers the events early in its frame and tests the car at the end, so a script runs in the frame after
/// the crossing.
class TriggerManager : public LazySingleton<TriggerManager>, public ITriggerListener
{
public:
    /// The box is tagged with the instance id of the component's object.
    ITriggerShape& AddTriggerBox(const TriggerComponent& component);
    /// Replaces an earlier agent, and returns the id for `UpdateAgent`. The car must live until `Reset`.
    int SetPlayerAgent(const LogicCar& racer);

    void UpdateAgent(int agentId) { m_system.UpdateAgent(agentId); }
    /// Delivers the recorded events.
    void Update() { m_system.DispatchEvents(); }
    /// Removes every box and the agent.
    void Reset();

    void OnEnter(ITriggerShape& shape) override;
    void OnExit(ITriggerShape& shape) override;
    void OnInside(ITriggerShape&) override {}

private:
    SimpleTriggerSps m_system;
    std::optional<AchievementTriggerAgent> m_agent;
    int m_agentId = kNoTriggerAgent;
};
