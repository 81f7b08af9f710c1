/*
 * Switches the camera's placement as a racer drives in and out of trigger volumes. Setup ties one
 * racer and one camera to a fresh trigger set, AddZone fills it, and Update moves the agent on and
 * dispatches the events that OnEnter and OnExit handle. The entered zones are kept in order of
 * entry, and the latest one decides what the camera shows. Zones added before Setup are ignored,
 * and a new Setup discards the old ones.
 */
#include "Render/Camera/PreviewCameraZones.h"

#include "Data/Objects/GameObject.h"
#include "Race/Cars/RaceCarBase.h"
#include "Race/RaceServices.h"
#include "Race/Triggers/AchievementTriggerAgent.h"
#include "Race/Triggers/SimpleTriggerSps.h"
#include "Race/Triggers/TriggerComponent.h"
#include "Render/Animation/IAnimator.h"
#include "Render/Camera/Camera.h"
#include "Render/Camera/PreviewCameraComponent.h"

#include <algorithm>

namespace
{

// Exits are needed as well, since without them the list of entered zones would never shrink.
constexpr int kEnterAndExit = TriggerEnter | TriggerExit;

}  // namespace

PreviewCameraZones::~PreviewCameraZones() = default;

void PreviewCameraZones::Setup(RaceCarBase* racer, boost::shared_ptr<Camera> camera)
{
    if (!racer || !camera)
        return;
    // Comes after the argument check, so a call with a null racer or camera leaves the present
    // setup running.
    Reset();
    RegisterPreviewCameraComponents();
    m_camera = std::move(camera);
    m_agent = std::make_unique<AchievementTriggerAgent>(*racer, kEnterAndExit);
    m_triggers = std::make_unique<SimpleTriggerSps>();
    m_agent->SetListener(this);
    m_agentId = m_triggers->AddAgent(*m_agent);
}

void PreviewCameraZones::Reset()
{
    m_camera.reset();
    // The trigger set was given the agent by reference, so it goes first and the agent after it.
    m_triggers.reset();
    m_agent.reset();
    m_agentId = -1;
    m_zones.clear();
    m_entered.clear();
}

ITriggerShape* PreviewCameraZones::AddZone(int32_t triggerObjectId, const PreviewCameraData& data)
{
    if (!m_triggers)
        return nullptr;
    const GameObject* object = RaceServices::Get().FindGameObject(triggerObjectId);
    const TriggerComponent* trigger = object ? object->GetComponent<TriggerComponent>() : nullptr;
    if (!trigger)
        return nullptr;
    ombrel::core::vector3df position, size, rotation;
    trigger->GetTransform(position, size, rotation);
    ITriggerShape& shape = m_triggers->AddShape(position, size, rotation);
    m_zones.push_back(data);
    // The shape carries the index into m_zones, not the id of the game object: the first zone gets
    // 0. A zone without a trigger returned earlier, so the indices have no gaps.
    shape.SetObjectId(static_cast<int>(m_zones.size()) - 1);
    return &shape;
}

void PreviewCameraZones::Update()
{
    if (!m_active || !m_triggers || !m_agent)
        return;
    m_triggers->UpdateAgent(m_agentId);
    m_triggers->DispatchEvents();
}

void PreviewCameraZones::OnEnter(ITriggerShape& shape)
{
    const int32_t index = shape.GetObjectId();
    if (!IsZoneIndex(index))
        return;
    m_entered.push_back(index);
    if (m_camera)
        m_camera->SetZonePlacement(m_zones[static_cast<size_t>(index)]);
}

void PreviewCameraZones::OnExit(ITriggerShape& shape)
{
    if (m_entered.empty())
        return;
    const int32_t left = shape.GetObjectId();
    const auto found = std::find(m_entered.begin(), m_entered.end(), left);
    if (found == m_entered.end())
        return;
    // Read before the erase, which may remove this very entry. Inside zones 2 and then 5, the
    // camera shows 5: leaving 2 changes nothing, while leaving 5 brings 2 back. Leaving the last
    // one clears the placement.
    const int32_t shown = m_entered.back();
    m_entered.erase(found);
    if (!m_entered.empty())
    {
        if (left != shown)
            return;
        if (IsZoneIndex(m_entered.back()))
        {
            if (m_camera)
                m_camera->SetZonePlacement(m_zones[static_cast<size_t>(m_entered.back())]);
            return;
        }
    }
    if (m_camera)
        m_camera->ClearZonePlacement();
}

void PreviewCameraManager::SetActive(bool active)
{
    // Emptied when switching either way, so a late exit from a zone entered before finds no entry
    // and is ignored. The camera's placement is not touched here.
    m_entered.clear();
    if (active && m_triggers)
        m_triggers->ResetAgents();
    m_active = active;
}

void ShutdownCameraSingletons()
{
    PreviewCameraTriggers::DestroyInstance();
    PreviewCameraManager::DestroyInstance();
    AnimatorRegistry::DestroyInstance();
}
