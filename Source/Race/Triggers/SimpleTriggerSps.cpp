/*
 * Finds out which agents enter, stay in or leave which shapes, by comparing each agent's last
 * position with its current one. Adding or updating an agent and adding a shape only record
 * events; listeners hear of them in DispatchEvents. Events point to agents and shapes without
 * owning them, so removing an agent blanks its events, and Clear drops events and shapes together.
 */
#include "Race/Triggers/SimpleTriggerSps.h"

#include "Race/Triggers/TriggerBoxShape.h"
#include "ombrel/core/Math.h"

using ombrel::core::vector3df;

namespace
{

/// Outside every shape.
constexpr vector3df kNowhere(-ombrel::core::kFloatMax);

// Shared by all systems and raised before use, so the first id is 0.
int g_lastAgentId = kNoTriggerAgent;

}  // namespace

int SimpleTriggerSps::AddAgent(ITriggerAgent& agent)
{
    const int id = ++g_lastAgentId;
    // Starting outside every shape makes the update below see an entry into each shape around the
    // agent.
    m_agents[id] = {&agent, kNowhere};
    UpdateAgent(id);
    return id;
}

void SimpleTriggerSps::RemoveAgent(int id)
{
    const auto removed = m_agents.extract(id);
    if (!removed)
        return;

    // Blanked and not erased, since a listener may call this while the events are being walked.
    for (Event& event : m_events)
    {
        if (event.agent == removed.mapped().agent)
            event.agent = nullptr;
    }
}

void SimpleTriggerSps::UpdateAgent(int id)
{
    const auto found = m_agents.find(id);
    if (found == m_agents.end())
        return;

    auto& [agent, lastPosition] = found->second;
    const vector3df position = agent->GetPosition();
    for (const auto& shape : m_shapes)
    {
        // Only the two end positions count. From outside to inside is an entry, inside both times
        // is a stay, and inside to outside is an exit; an agent outside both times records
        // nothing.
        const bool wasInside = shape->Contains(lastPosition);
        if (shape->Contains(position))
            Record(*agent, *shape, wasInside ? TriggerInside : TriggerEnter);
        else if (wasInside)
            Record(*agent, *shape, TriggerExit);
    }
    lastPosition = position;
}

ITriggerShape& SimpleTriggerSps::AddShape(const vector3df& position, const vector3df& size, const vector3df& rotation)
{
    ITriggerShape& shape = *m_shapes.emplace_back(TriggerBoxShape::Create(position, size, rotation));
    for (const auto& [id, data] : m_agents)
    {
        if (shape.Contains(data.lastPosition))
            Record(*data.agent, shape, TriggerEnter);
    }
    return shape;
}

void SimpleTriggerSps::DispatchEvents()
{
    // By index and by copy: a listener may add to the list.
    for (size_t i = 0; i < m_events.size(); ++i)
    {
        const Event event = m_events[i];
        // Looked up at delivery, so a listener that is set after AddAgent still hears of the
        // entries recorded there.
        ITriggerListener* listener = event.agent ? event.agent->GetListener() : nullptr;
        if (!listener)
            continue;

        switch (event.type)
        {
        case TriggerEnter: listener->OnEnter(*event.shape); break;
        case TriggerExit: listener->OnExit(*event.shape); break;
        case TriggerInside: listener->OnInside(*event.shape); break;
        }
    }
    m_events.clear();
}

void SimpleTriggerSps::ResetAgents()
{
    // No exits are reported for the shapes that the agents were in.
    m_events.clear();
    for (auto& [id, data] : m_agents)
        data.lastPosition = kNowhere;
}

void SimpleTriggerSps::Clear()
{
    m_events.clear();
    m_agents.clear();
    m_shapes.clear();
}

void SimpleTriggerSps::Record(ITriggerAgent& agent, ITriggerShape& shape, TriggerEvent type)
{
    // With a mask of 5, which is enter and inside, an exit gives 5 & 2 = 0 and is not recorded.
    if (agent.GetEventMask() & type)
        m_events.push_back({&agent, &shape, type});
}
