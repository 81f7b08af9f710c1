/*
 * Links trigger shapes to scripts. A shape carries just the instance id of its object, so an enter
 * or exit event looks the object up again and calls its script; when the object or its script
 * cannot be found, the event is dropped.
 */
#include "Race/Triggers/TriggerManager.h"

#include "Data/Objects/GameObject.h"
#include "Race/RaceServices.h"
#include "Race/Script/ScriptComponent.h"
#include "Race/Triggers/TriggerComponent.h"

namespace
{

ScriptComponent* FindScript(const ITriggerShape& shape)
{
    const GameObject* object = RaceServices::Get().FindGameObject(shape.GetObjectId());
    return object ? object->GetComponent<ScriptComponent>() : nullptr;
}

}  // namespace

ITriggerShape& TriggerManager::AddTriggerBox(const TriggerComponent& component)
{
    vector3df position, size, rotation;
    component.GetTransform(position, size, rotation);
    ITriggerShape& box = m_system.AddShape(position, size, rotation);
    box.SetObjectId(component.GetOwner().GetInstanceId());
    return box;
}

int TriggerManager::SetPlayerAgent(const LogicCar& racer)
{
    // The old agent leaves the system before emplace destroys the object that was registered.
    // Reset keeps the same order.
    m_system.RemoveAgent(m_agentId);
    m_agent.emplace(racer, TriggerEnter | TriggerExit).SetListener(this);
    m_agentId = m_system.AddAgent(*m_agent);
    return m_agentId;
}

void TriggerManager::Reset()
{
    m_system.Clear();
    m_agent.reset();
    m_agentId = kNoTriggerAgent;
}

void TriggerManager::OnEnter(ITriggerShape& shape)
{
    if (ScriptComponent* script = FindScript(shape))
        script->OnEnter();
}

void TriggerManager::OnExit(ITriggerShape& shape)
{
    if (ScriptComponent* script = FindScript(shape))
        script->OnExit();
}
