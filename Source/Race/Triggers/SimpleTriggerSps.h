#pragma once

#include "Race/Triggers/ITriggerAgent.h"
#include "Race/Triggers/ITriggerShape.h"

#include <map>
#include <memory>
#include <vector>

constexpr int kNoTriggerAgent = -1;

/// Tests moving agents against fixed shapes. It records what it finds, and tells the agents' listeners when asked.
class SimpleTriggerSps
{
public:
    /// Returns an id that is unique in the process. An agent that starts inside a shape enters it at once.
    /// The agent must live until it is removed.
    int AddAgent(ITriggerAgent& agent);
    /// Also drops the agent's undelivered events.
    void RemoveAgent(int id);
    /// Records the events of the agent's move since its last update. An unknown id is ignored.
    void UpdateAgent(int id);

    /// Adds a `TriggerBoxShape`, which lives until `Clear`. Agents that were last seen inside it enter it.
    ITriggerShape& AddShape(const ombrel::core::vector3df& position, const ombrel::core::vector3df& size,
                            const ombrel::core::vector3df& rotation);

    /// In the order of their recording; also those that the listeners cause.
    void DispatchEvents();
    /// Drops the recorded events and forgets where the agents were, so that they enter their shapes anew.
    void ResetAgents();
    void Clear();

private:
    struct AgentData
    {
        ITriggerAgent* agent = nullptr;
        ombrel::core::vector3df lastPosition;
    };

    struct Event
    {
        ITriggerAgent* agent = nullptr;  ///< Null once the agent is removed.
        ITriggerShape* shape = nullptr;
        TriggerEvent type = TriggerEnter;
    };

    void Record(ITriggerAgent& agent, ITriggerShape& shape, TriggerEvent type);

    std::map<int, AgentData> m_agents;
    std::vector<std::unique_ptr<ITriggerShape>> m_shapes;
    std::vector<Event> m_events;
};
